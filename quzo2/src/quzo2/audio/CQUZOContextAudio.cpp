// The audio media context.
#include "quzo2/audio/CQUZOContextAudio.h"

#include <limits>

#include "quzo2/common/CLogManager.h"
#include "zimra/CInvalidArgError.h"
#include "zimra/CMemoryManager.h"
#include "zimra/Create.h"
#include "zimra/IDataInStream.h"
#include "zimra/IDataOutStream.h"

namespace quzo2::audio {

namespace {

constexpr size_t kContextMaxCount = std::numeric_limits<uint16_t>::max();

void contextCheckCount(size_t count, const char* what) {
    if (count > kContextMaxCount)
        throw zimra::CInvalidArgError(what, "CQUZOContextAudio::serialize");
}

}  // namespace

bool SettingKeyLess::operator()(const zimra::String& a, const zimra::String& b) const {
    return a->compare(*b, 0, -1) < 0;
}

CQUZOContextAudio::CQUZOContextAudio()
    : memoryManager(zimra::create<zimra::CMemoryManager>(30)),
      baseDirectories(zimra::create<common::CBaseDirectories>()),
      log(zimra::create<common::CLogManager>("log")) {}

CQUZOContextAudio::~CQUZOContextAudio() = default;

void CQUZOContextAudio::setMemoryManager(const zimra::P<zimra::IMemoryManager>& manager) {
    memoryManager = manager;
}

zimra::P<zimra::IMemoryManager> CQUZOContextAudio::getMemoryManager() {
    return memoryManager;
}

void CQUZOContextAudio::setSecondSwitch(bool value) {
    secondSwitch = value;
}

bool CQUZOContextAudio::getSecondSwitch() {
    return secondSwitch;
}

void CQUZOContextAudio::setFirstSwitch(bool value) {
    firstSwitch = value;
}

bool CQUZOContextAudio::getFirstSwitch() {
    return firstSwitch;
}

zimra::P<common::CBaseDirectories> CQUZOContextAudio::getBaseDirectories() {
    return baseDirectories;
}

zimra::P<common::ILogManager> CQUZOContextAudio::getLog() {
    return log;
}

void CQUZOContextAudio::setLog(const zimra::P<common::ILogManager>& newLog) {
    log = newLog;
}

zimra::String CQUZOContextAudio::getSetting(int32_t section, const zimra::String& key) {
    const auto foundSection = settings.find(section);
    if (foundSection == settings.end())
        return zimra::String(u"");
    const auto found = foundSection->second.find(key);
    return found == foundSection->second.end() ? zimra::String(u"") : found->second;
}

void CQUZOContextAudio::setSetting(int32_t section, const zimra::String& key, const zimra::String& value) {
    settings[section][key] = value;
}

void CQUZOContextAudio::addPluginName(const zimra::String& name) {
    pluginNames.push_back(name);
}

int32_t CQUZOContextAudio::getPluginNameCount() {
    return static_cast<int32_t>(pluginNames.size());
}

zimra::String CQUZOContextAudio::getPluginNameAt(int32_t index) {
    return pluginNames.at(static_cast<size_t>(index));
}

void CQUZOContextAudio::clearPluginNames() {
    pluginNames.clear();
}

void CQUZOContextAudio::setNameSuffix(const zimra::String& suffix) {
    nameSuffix = suffix;
}

zimra::String CQUZOContextAudio::getNameSuffix() {
    return nameSuffix;
}

zimra::String CQUZOContextAudio::stripNameSuffix(const zimra::IURI& uri) {
    const zimra::String extension = uri.getExtension();
    if (nameSuffix->isEmpty() || !extension->endsWith(*nameSuffix))
        return extension;
    return extension->slice(0, extension->getLength() - nameSuffix->getLength());
}

bool CQUZOContextAudio::hasFeature(int32_t bits) {
    const int64_t wanted = bits;
    return (featureMask & wanted) == wanted;
}

void CQUZOContextAudio::setFeatureMask(int64_t mask) {
    featureMask = mask;
}

int64_t CQUZOContextAudio::getFeatureMask() {
    return featureMask;
}

zimra::P<zimra::IBase> CQUZOContextAudio::getAttachment() {
    return attachment;
}

void CQUZOContextAudio::setAttachment(const zimra::P<zimra::IBase>& newAttachment) {
    attachment = newAttachment;
}

bool CQUZOContextAudio::getThirdSwitch() {
    return thirdSwitch;
}

void CQUZOContextAudio::setThirdSwitch(bool value) {
    thirdSwitch = value;
}

void CQUZOContextAudio::serialize(zimra::IDataOutStream& out) const {
    contextCheckCount(pluginNames.size(), "pluginNames");
    contextCheckCount(settings.size(), "settings");
    for (const auto& section : settings)
        contextCheckCount(section.second.size(), "settings");
    out.writeBool(firstSwitch);
    out.writeBool(secondSwitch);
    out.writeInt64(featureMask);
    out.writeBool(thirdSwitch);
    out.writeUInt16(static_cast<uint16_t>(pluginNames.size()));
    for (const zimra::String& name : pluginNames)
        out.writeString(name);
    out.writeUInt16(static_cast<uint16_t>(settings.size()));
    for (const auto& [number, pairs] : settings) {
        out.writeInt32(number);
        out.writeUInt16(static_cast<uint16_t>(pairs.size()));
        for (const auto& [key, value] : pairs) {
            out.writeString(key);
            out.writeString(value);
        }
    }
}

bool CQUZOContextAudio::deserialize(zimra::IDataInStream& in) {
    firstSwitch = in.readBool();
    secondSwitch = in.readBool();
    featureMask = in.readInt64();
    thirdSwitch = in.readBool();
    const uint16_t nameCount = in.readUInt16();
    for (uint16_t i = 0; i < nameCount; ++i)
        pluginNames.push_back(in.readString());
    const uint16_t sectionCount = in.readUInt16();
    for (uint16_t i = 0; i < sectionCount; ++i) {
        Section& section = settings[in.readInt32()];
        const uint16_t pairCount = in.readUInt16();
        for (uint16_t j = 0; j < pairCount; ++j) {
            zimra::String key = in.readString();
            section[key] = in.readString();
        }
    }
    return true;
}

zimra::P<IQUZOContextAudio> createAudioContext() {
    return zimra::create<CQUZOContextAudio>();
}

}  // namespace quzo2::audio
