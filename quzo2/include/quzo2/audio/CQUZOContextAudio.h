// The audio media context and createAudioContext.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "quzo2/audio/IQUZOContextAudio.h"
#include "zimra/CObject.h"

namespace quzo2::audio {

// Ordering of setting keys: the framework's string comparison.
struct SettingKeyLess {
    bool operator()(const zimra::String& a, const zimra::String& b) const;
};

// Serialised form (little-endian): first switch (1 byte), second switch (1 byte), feature mask (int64),
// third switch (1 byte), uint16 count and the plug-in names, uint16 count of sections and, in ascending
// section order, int32 section, uint16 pair count and the pairs (key, value) in ascending key order.
// Memory manager, directories, log, attachment and name suffix are not serialised. Not locked: a host fills
// a context before it hands it out.
class CQUZOContextAudio : public zimra::CObject, public virtual IQUZOContextAudio {
public:
    CQUZOContextAudio();
    ~CQUZOContextAudio() override;

    void setMemoryManager(const zimra::P<zimra::IMemoryManager>& manager) override;
    zimra::P<zimra::IMemoryManager> getMemoryManager() override;
    void setSecondSwitch(bool value) override;
    bool getSecondSwitch() override;
    void setFirstSwitch(bool value) override;
    bool getFirstSwitch() override;
    zimra::P<common::CBaseDirectories> getBaseDirectories() override;
    zimra::P<common::ILogManager> getLog() override;
    void setLog(const zimra::P<common::ILogManager>& log) override;
    zimra::String getSetting(int32_t section, const zimra::String& key) override;
    void setSetting(int32_t section, const zimra::String& key, const zimra::String& value) override;
    void addPluginName(const zimra::String& name) override;
    int32_t getPluginNameCount() override;
    zimra::String getPluginNameAt(int32_t index) override;
    void clearPluginNames() override;
    void setNameSuffix(const zimra::String& suffix) override;
    zimra::String getNameSuffix() override;
    zimra::String stripNameSuffix(const zimra::IURI& uri) override;
    bool hasFeature(int32_t bits) override;
    void setFeatureMask(int64_t mask) override;
    int64_t getFeatureMask() override;
    zimra::P<zimra::IBase> getAttachment() override;
    void setAttachment(const zimra::P<zimra::IBase>& attachment) override;
    bool getThirdSwitch() override;
    void setThirdSwitch(bool value) override;

    // Refuses (CInvalidArgError) more names, sections or pairs than the 16-bit counts can carry.
    void serialize(zimra::IDataOutStream& out) const override;
    bool deserialize(zimra::IDataInStream& in) override;

private:
    using Section = std::map<zimra::String, zimra::String, SettingKeyLess>;

    zimra::P<zimra::IMemoryManager> memoryManager;
    zimra::P<common::CBaseDirectories> baseDirectories;
    zimra::P<common::ILogManager> log;
    std::map<int32_t, Section> settings;
    std::vector<zimra::String> pluginNames;
    zimra::P<zimra::IBase> attachment;
    bool firstSwitch = true;
    bool secondSwitch = false;
    int64_t featureMask = 0;
    bool thirdSwitch = false;
    zimra::String nameSuffix;
};

// A new audio context with the initial values.
zimra::P<IQUZOContextAudio> createAudioContext();

}  // namespace quzo2::audio
