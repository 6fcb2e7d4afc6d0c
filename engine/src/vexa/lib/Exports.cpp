// The 63 exported functions of libvexa.so: the engine's whole surface towards the program.
#include "CDataProject.h"
#include "CDiscImageCreator.h"
#include "CDiscImageProject.h"
#include "CManager.h"
#include "COptions.h"
#include "CSerializer.h"
#include "CWriter.h"
#include "DiscCapacities.h"
#include "MessageTable.h"
#include "vexa/CString_Impl.h"
#include "vexa/CEngineString.h"
#include "vexa/CPopulateDirectory_Impl.h"
#include "vexa/CProperties_Impl.h"
#include "vexa/DiscTypes.h"
#include "vexa/LastError.h"
#include "fs/CISOFilesystem.h"
#include "fs/IsoDefinitions.h"

#include <cstring>
#include <sys/vfs.h>

#define VEXA_EXPORT extern "C" __attribute__((visibility("default")))

using namespace vexa;
using namespace vexa::lib;

namespace exports {
// Hands `object` out as interface `id` (one reference), releasing the reference it came with.
bool deliver(IInterface* object, InterfaceId id, void** out) {
    if (!out) {
        if (object)
            object->Release();
        return false;
    }
    *out = nullptr;
    if (!object) {
        return false;
    }
    const bool ok = object->QueryInterface(id, out);
    object->Release();
    if (!ok)
        setLastError(-9);
    return ok;
}

// What the functions outside the data-disc road answer: false, the last error and its message.
bool unavailable(const char* function, void** out = nullptr) {
    if (out)
        *out = nullptr;
    auto record = CPtr<IProperties>::adopt(NewProperties());
    setText8(record.get(), "FUNCTION", function);
    setLastError(msgid::NotAvailable, record.get());
    return false;
}

bool startsWith(IString* text, const char* prefix) { return text && std::strncmp(text->text8(), prefix, std::strlen(prefix)) == 0; }

// Makes an object that names things: knows no name yet.
class CMultiFactory final : public CThreadSafeInterface_Impl<IInterface, iid::MultiFactory> {
public:
    virtual IInterface* createObject(IString*) { return nullptr; }
};
}  // namespace exports

VEXA_EXPORT bool VEXA_CreateManager(InterfaceId id, void** out) {
    return exports::deliver(static_cast<IManager*>(CManager::instance()), id, out);
}

VEXA_EXPORT bool VEXA_CreateManagerEx(InterfaceId id, void** out, std::int32_t) {
    return exports::deliver(static_cast<IManager*>(CManager::instance()), id, out);
}

VEXA_EXPORT bool VEXA_CreateIsoFilesystem(InterfaceId id, void** out) {
    auto manager = CPtr<CManager>::adopt(CManager::instance());
    return exports::deliver(fs::CISOFilesystem::create(manager.get(), fs::option::IsoLevel2 | fs::option::Joliet), id, out);
}

VEXA_EXPORT bool VEXA_CreatePopulateDirectory(InterfaceId id, void** out) {
    auto manager = CPtr<CManager>::adopt(CManager::instance());
    return exports::deliver(static_cast<IPopulateDirectory*>(new CPopulateDirectory_Impl(manager.get())), id, out);
}

VEXA_EXPORT bool VEXA_CreateSearchDirectory(InterfaceId, void** out) {
    return exports::unavailable("VEXA_CreateSearchDirectory", out);
}

VEXA_EXPORT IInterface* VEXA_GetMan() { return static_cast<IManager*>(CManager::instance()); }

VEXA_EXPORT bool VEXA_Project_GetGlobalDiscImageCreatorFactory(InterfaceId id, void** out) {
    return exports::deliver(static_cast<IDiscImageCreatorFactory*>(CDiscImageCreatorFactory::global()), id, out);
}

VEXA_EXPORT bool VEXA_Project_CreateDataProject(InterfaceId id, void** out) {
    return exports::deliver(static_cast<IDataDiscProject*>(CDataProject::create("data")), id, out);
}

VEXA_EXPORT bool VEXA_Project_CreateDataExProject(InterfaceId id, void** out, std::int32_t) {
    return exports::deliver(static_cast<IDataDiscProject*>(CDataProject::create("dataex")), id, out);
}

VEXA_EXPORT bool VEXA_Project_GetGlobalMultiURLSerializer(InterfaceId id, void** out) {
    return exports::deliver(static_cast<IMultiURLSerializer*>(CSerializer::global()), id, out);
}

VEXA_EXPORT bool VEXA_Audio_SetManager(IInterface*) { return true; }

VEXA_EXPORT bool VEXA_Audio_RegisterFilterPlugin(IInterface*) { return exports::unavailable("VEXA_Audio_RegisterFilterPlugin"); }

VEXA_EXPORT bool VEXA_Project_CreateSessionedDiscImageWriter(InterfaceId id, void** out) {
    return exports::deliver(static_cast<ISessionedDiscImageWriter*>(CWriter::create()), id, out);
}

VEXA_EXPORT IInterface* VEXA_Project_GetMultiFactory() { return new exports::CMultiFactory; }

VEXA_EXPORT bool VEXA_Audio_CreateAudioCDDiscImageCreatorFactory(InterfaceId, void** out) {
    return exports::unavailable("VEXA_Audio_CreateAudioCDDiscImageCreatorFactory", out);
}

VEXA_EXPORT bool VEXA_Project_SetManager(IInterface* manager) { return manager != nullptr; }

VEXA_EXPORT IInterface* VEXA_CreateIsoFilesystemEnumerator(IInterface*, InterfaceId) {
    exports::unavailable("VEXA_CreateIsoFilesystemEnumerator");
    return nullptr;
}

VEXA_EXPORT std::int32_t VEXA_Audio_LoadDefaultPlugins(IString*) { return 0; }

VEXA_EXPORT bool VEXA_CreateMSISODiscImageCreatorFactory(InterfaceId, void** out) {
    return exports::unavailable("VEXA_CreateMSISODiscImageCreatorFactory", out);
}

VEXA_EXPORT bool VEXA_Project_CreateAudioProject(InterfaceId, void** out) {
    return exports::unavailable("VEXA_Project_CreateAudioProject", out);
}

VEXA_EXPORT bool VEXA_Project_CreateCopyProject(InterfaceId, void** out) {
    return exports::unavailable("VEXA_Project_CreateCopyProject", out);
}

VEXA_EXPORT bool VEXA_Project_CreateDiscImageProject(InterfaceId id, void** out) {
    return exports::deliver(static_cast<IDiscImageProject*>(CDiscImageProject::create()), id, out);
}

VEXA_EXPORT bool VEXA_Audio_EnumSupportedAudioDecodingFileFormats(InterfaceId, void** out) {
    return exports::unavailable("VEXA_Audio_EnumSupportedAudioDecodingFileFormats", out);
}

VEXA_EXPORT bool VEXA_Audio_GetMediaSourceInfo(IString*, void** out) {
    return exports::unavailable("VEXA_Audio_GetMediaSourceInfo", out);
}

VEXA_EXPORT bool VEXA_Audio_CreateConstFormatSoundStream(IInterface*, InterfaceId, void** out) {
    return exports::unavailable("VEXA_Audio_CreateConstFormatSoundStream", out);
}

VEXA_EXPORT bool VEXA_Project_CreateDumpDiscImageProject(InterfaceId, void** out) {
    return exports::unavailable("VEXA_Project_CreateDumpDiscImageProject", out);
}

VEXA_EXPORT bool VEXA_Project_CreateDumpDiscImageProjectFactory(InterfaceId, void** out) {
    return exports::unavailable("VEXA_Project_CreateDumpDiscImageProjectFactory", out);
}

VEXA_EXPORT bool VEXA_Project_CreateNodeSourceChecker(InterfaceId, void** out) {
    return exports::unavailable("VEXA_Project_CreateNodeSourceChecker", out);
}

VEXA_EXPORT bool VEXA_Project_CreateFolderPopulator(IInterface*, InterfaceId, void** out) {
    return exports::unavailable("VEXA_Project_CreateFolderPopulator", out);
}

VEXA_EXPORT IInterface* VEXA_CreateNameConverterStandard(std::int32_t) {
    exports::unavailable("VEXA_CreateNameConverterStandard");
    return nullptr;
}

VEXA_EXPORT bool VEXA_Video_SetManager(IInterface*) { return true; }

VEXA_EXPORT bool VEXA_Video_GetSimpleVideoSourceInfo(IString*, void** out) {
    return exports::unavailable("VEXA_Video_GetSimpleVideoSourceInfo", out);
}

VEXA_EXPORT bool VEXA_Video_CreateVideoCDDiscImageCreatorFactory(InterfaceId, void** out) {
    return exports::unavailable("VEXA_Video_CreateVideoCDDiscImageCreatorFactory", out);
}

VEXA_EXPORT bool VEXA_Video_EnumSupportedVideoCDFileFormats(InterfaceId, void** out) {
    return exports::unavailable("VEXA_Video_EnumSupportedVideoCDFileFormats", out);
}

VEXA_EXPORT bool VEXA_Project_CreateSimpleVideoProject(InterfaceId, void** out) {
    return exports::unavailable("VEXA_Project_CreateSimpleVideoProject", out);
}

VEXA_EXPORT bool VEXA_Video_CreateVideoCDSourceAnalyzer(InterfaceId, void** out) {
    return exports::unavailable("VEXA_Video_CreateVideoCDSourceAnalyzer", out);
}

VEXA_EXPORT bool VEXA_Audio_RegisterSourceStreamFactory(IInterface*) {
    return exports::unavailable("VEXA_Audio_RegisterSourceStreamFactory");
}

VEXA_EXPORT bool VEXA_Project_CreateOptions(InterfaceId id, void** out) {
    return exports::deliver(static_cast<IOptions*>(COptions::create()), id, out);
}

VEXA_EXPORT std::int32_t VEXA_IsDiscTypeRewriteable(std::int32_t type) { return IsRewritableDiscType(type) ? 1 : 0; }

VEXA_EXPORT std::int32_t VEXA_GetDiscTypeCategory(std::int32_t type) { return DiscTypeClass(type); }

VEXA_EXPORT std::int32_t VEXA_GetIntFromDiscTypeCategory(IString* name) {
    static constexpr const char* kNames[] = {"CD", "DVD", "BD", "HDDVD"};
    for (std::int32_t i = 0; i < 4; ++i)
        if (name && std::strcmp(name->text8(), kNames[i]) == 0)
            return i;
    return -1;
}

VEXA_EXPORT std::int32_t VEXA_GetIntFromDiscType(IString* name) {
    for (std::int32_t type = 0; type < disctype::Count; ++type)
        if (name && std::strcmp(name->text8(), DiscTypeText(type)) == 0)
            return type;
    return -1;
}

VEXA_EXPORT IString* VEXA_GetStringFromDiscType(std::int32_t type) { return DiscTypeName(type); }

VEXA_EXPORT bool VEXA_IsDiscTypeWriteable(std::int32_t type) { return IsWritableDiscType(type); }

VEXA_EXPORT double VEXA_KBSSpeedToXSpeed(double speedKBs, std::int32_t type) { return kbsToXSpeed(speedKBs, type); }

VEXA_EXPORT std::int64_t VEXA_GetMaximumDiscCapacity(std::int32_t type, std::int64_t hintBlocks) {
    return maximumCapacityBlocks(type, hintBlocks);
}

VEXA_EXPORT bool VEXA_CanDiscTypeBeFinalized(std::int32_t type) { return canDiscTypeBeFinalized(type); }

VEXA_EXPORT bool VEXA_IsDiscTypeEraseable(std::int32_t type) { return isDiscTypeErasable(type); }

VEXA_EXPORT bool VEXA_Project_CreateBuildOptionsFilter(InterfaceId id, void** out) {
    return exports::deliver(static_cast<IBuildOptionsFilter*>(CBuildOptionsFilter::create()), id, out);
}

VEXA_EXPORT bool VEXA_Project_CreateOptionsFilterChain(InterfaceId id, void** out) {
    return exports::deliver(static_cast<IOptionsFilterChain*>(COptionsFilterChain::create()), id, out);
}

VEXA_EXPORT std::int32_t VEXA_GetPrimaryDiscType(std::int32_t type) { return primaryDiscType(type); }

VEXA_EXPORT bool VEXA_EnumDiscCapacities(std::int32_t, InterfaceId, void** out) {
    return exports::unavailable("VEXA_EnumDiscCapacities", out);
}

VEXA_EXPORT bool VEXA_Project_CreateOptionsFilterProviderAndListener(InterfaceId id, void** out) {
    return exports::deliver(static_cast<IOptionsFilterProviderAndListener*>(COptionsFilterProviderAndListener::create()),
                            id, out);
}

VEXA_EXPORT std::int32_t VEXA_GetLastError() { return lastError(); }

VEXA_EXPORT bool VEXA_ClearDiscCacheByDrive(IInterface*) { return true; }

VEXA_EXPORT IInterface* VEXA_GetDefaultStatusDevice() {
    return static_cast<ISessionedDiscImageWriter*>(CWriter::statusDevice());
}

VEXA_EXPORT void VEXA_SetLastError(std::int32_t code, IInterface* detail) { setLastError(code, detail); }

VEXA_EXPORT IInterface* VEXA_CreateBuffer(std::uint64_t size) {
    auto manager = CPtr<CManager>::adopt(CManager::instance());
    return manager->allocateBuffer(size);
}

VEXA_EXPORT std::int64_t VEXA_GetMaximumFileSize(IString* targetPath) {
    // A FAT file system (a USB stick) holds files below 4 GiB; the others have no limit worth telling.
    if (!targetPath)
        return -1;
    struct statfs info {};
    const std::string path = targetPath->text8();
    constexpr long kMsdosMagic = 0x4d44;
    if (::statfs(path.c_str(), &info) == 0 && info.f_type == kMsdosMagic)
        return 0xFFFFFFFFll;
    return -1;
}

VEXA_EXPORT bool VEXA_CreateFilesystemCopy(IInterface*, InterfaceId, void** out) {
    return exports::unavailable("VEXA_CreateFilesystemCopy", out);
}

VEXA_EXPORT IString* VEXA_GetXMLFromMessageID(std::int32_t id, IProperties* record) {
    return CString_Impl::create(messageXml(id, record).c_str(), kCodePageUtf8);
}

VEXA_EXPORT bool VEXA_Audio_CreateCDAudioStream(IInterface*, std::int32_t, InterfaceId, void** out) {
    return exports::unavailable("VEXA_Audio_CreateCDAudioStream", out);
}

VEXA_EXPORT bool VEXA_Audio_SetGlobalLogManager(IInterface*) { return true; }
