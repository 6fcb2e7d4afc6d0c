// The list of a source's audio streams (index, language, name), serialisable for the framework's remote calls.
#pragma once

#include <cstdint>
#include <vector>

#include "quzo2/common/IAudioStreamInfos.h"
#include "zimra/CObject.h"
#include "zimra/String.h"

namespace quzo2::common {

class IAudioInfo : public virtual zimra::IBase, public virtual zimra::ISerializable {
public:
    virtual int32_t getIndex() = 0;
    virtual zimra::String getLanguage() = 0;
    virtual zimra::String getName() = 0;
};

class CAudioInfo : public zimra::CObject, public virtual IAudioInfo {
public:
    CAudioInfo() = default;
    CAudioInfo(int32_t index, const zimra::String& language, const zimra::String& name);
    int32_t getIndex() override { return index; }
    zimra::String getLanguage() override { return language; }
    zimra::String getName() override { return name; }
    void serialize(zimra::IDataOutStream& out) const override;
    bool deserialize(zimra::IDataInStream& in) override;

private:
    int32_t index = 0;
    zimra::String language;
    zimra::String name;
};

class CAudioStreamInfos : public zimra::CObject, public virtual IAudioStreamInfos {
public:
    int32_t getCount() const { return int32_t(infos.size()); }
    // Null for an index outside the list.
    zimra::P<IAudioInfo> getAudioInfo(int32_t index) const;
    void add(const zimra::P<IAudioInfo>& info) { infos.push_back(info); }
    void serialize(zimra::IDataOutStream& out) const override;
    bool deserialize(zimra::IDataInStream& in) override;

private:
    std::vector<zimra::P<IAudioInfo>> infos;
};

}  // namespace quzo2::common
