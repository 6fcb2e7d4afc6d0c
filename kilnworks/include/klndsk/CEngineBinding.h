// Binding the disc-writing engine libvexa.so: its exported functions looked up by name into one table.
#pragma once

#include "vexa/CPtr.h"
#include "vexa/IManager.h"
#include "vexa/IProperties.h"

#include <cstdint>
#include <functional>
#include <string>

namespace klndsk {

// The engine's exported functions in the order they are looked up; VEXA_Project_GetGlobalMultiURLSerializer
// is looked up twice into the same entry.
struct EngineFunctions {
    using Create = bool (*)(vexa::InterfaceId id, void** out);
    using SetObject = bool (*)(vexa::IInterface* object);

    Create createManager = nullptr;
    bool (*createManagerEx)(vexa::InterfaceId, void**, std::int32_t) = nullptr;
    Create createIsoFilesystem = nullptr;
    Create createPopulateDirectory = nullptr;
    Create createSearchDirectory = nullptr;
    vexa::IInterface* (*getMan)() = nullptr;
    Create getGlobalDiscImageCreatorFactory = nullptr;
    Create createDataProject = nullptr;
    bool (*createDataExProject)(vexa::InterfaceId, void**, std::int32_t) = nullptr;
    Create getGlobalMultiURLSerializer = nullptr;
    SetObject audioSetManager = nullptr;
    SetObject audioRegisterFilterPlugin = nullptr;
    Create createSessionedDiscImageWriter = nullptr;
    vexa::IInterface* (*getMultiFactory)() = nullptr;
    Create createAudioCDDiscImageCreatorFactory = nullptr;
    SetObject projectSetManager = nullptr;
    vexa::IInterface* (*createIsoFilesystemEnumerator)(vexa::IInterface*, vexa::InterfaceId) = nullptr;
    std::int32_t (*audioLoadDefaultPlugins)(vexa::IString*) = nullptr;
    Create createMSISODiscImageCreatorFactory = nullptr;
    Create createAudioProject = nullptr;
    Create createCopyProject = nullptr;
    Create createDiscImageProject = nullptr;
    Create enumSupportedAudioDecodingFileFormats = nullptr;
    bool (*audioGetMediaSourceInfo)(vexa::IString*, void**) = nullptr;
    bool (*createConstFormatSoundStream)(vexa::IInterface*, vexa::InterfaceId, void**) = nullptr;
    Create createDumpDiscImageProject = nullptr;
    Create createDumpDiscImageProjectFactory = nullptr;
    Create createNodeSourceChecker = nullptr;
    bool (*createFolderPopulator)(vexa::IInterface*, vexa::InterfaceId, void**) = nullptr;
    vexa::IInterface* (*createNameConverterStandard)(std::int32_t) = nullptr;
    SetObject videoSetManager = nullptr;
    bool (*videoGetSimpleVideoSourceInfo)(vexa::IString*, void**) = nullptr;
    Create createVideoCDDiscImageCreatorFactory = nullptr;
    Create enumSupportedVideoCDFileFormats = nullptr;
    Create createSimpleVideoProject = nullptr;
    Create createVideoCDSourceAnalyzer = nullptr;
    SetObject audioRegisterSourceStreamFactory = nullptr;
    Create createOptions = nullptr;
    std::int32_t (*isDiscTypeRewriteable)(std::int32_t) = nullptr;
    std::int32_t (*getDiscTypeCategory)(std::int32_t) = nullptr;
    std::int32_t (*getIntFromDiscTypeCategory)(vexa::IString*) = nullptr;
    std::int32_t (*getIntFromDiscType)(vexa::IString*) = nullptr;
    vexa::IString* (*getStringFromDiscType)(std::int32_t) = nullptr;
    bool (*isDiscTypeWriteable)(std::int32_t) = nullptr;
    double (*kbsSpeedToXSpeed)(double, std::int32_t) = nullptr;
    std::int64_t (*getMaximumDiscCapacity)(std::int32_t, std::int64_t) = nullptr;
    bool (*canDiscTypeBeFinalized)(std::int32_t) = nullptr;
    bool (*isDiscTypeEraseable)(std::int32_t) = nullptr;
    Create createBuildOptionsFilter = nullptr;
    Create createOptionsFilterChain = nullptr;
    std::int32_t (*getPrimaryDiscType)(std::int32_t) = nullptr;
    bool (*enumDiscCapacities)(std::int32_t, vexa::InterfaceId, void**) = nullptr;
    Create createOptionsFilterProviderAndListener = nullptr;
    std::int32_t (*getLastError)() = nullptr;
    SetObject clearDiscCacheByDrive = nullptr;
    vexa::IInterface* (*getDefaultStatusDevice)() = nullptr;
    void (*setLastError)(std::int32_t, vexa::IInterface*) = nullptr;
    vexa::IInterface* (*createBuffer)(std::uint64_t) = nullptr;
    std::int64_t (*getMaximumFileSize)(vexa::IString*) = nullptr;
    bool (*createFilesystemCopy)(vexa::IInterface*, vexa::InterfaceId, void**) = nullptr;
    vexa::IString* (*getXMLFromMessageID)(std::int32_t, vexa::IProperties*) = nullptr;
    bool (*audioCreateCDAudioStream)(vexa::IInterface*, std::int32_t, vexa::InterfaceId, void**) = nullptr;
    SetObject audioSetGlobalLogManager = nullptr;
};

// The engine library's file name beside the program.
inline constexpr const char* kEngineLibrary = "libvexa.so";

class CEngineBinding {
public:
    // A message for the user: text and the style of its box (16 error, 64 information).
    using MessageSink = std::function<void(const std::u16string& text, std::int32_t style)>;

    CEngineBinding() = default;
    CEngineBinding(const CEngineBinding&) = delete;
    CEngineBinding& operator=(const CEngineBinding&) = delete;

    // Loads "libvexa.so" from `programFolder` and looks its functions up. On failure the sink gets
    // "Could not load <path>" when the library could not be loaded, and always the localised "maybe
    // old version" message; the result is false and nothing stays loaded. The library stays loaded
    // for the life of the process once bound.
    bool load(const std::string& programFolder, const MessageSink& sink);

    bool isBound() const { return m_bound; }
    const EngineFunctions& functions() const { return m_functions; }
    // The library handle, for the project volume's own look-ups.
    void* handle() const { return m_handle; }
    const std::string& path() const { return m_path; }

    // A new engine manager (VEXA_CreateManagerEx, else VEXA_CreateManager), or null.
    vexa::CPtr<vexa::IManager> createManager() const;

private:
    bool m_bound = false;
    void* m_handle = nullptr;
    std::string m_path;
    EngineFunctions m_functions;
};

}  // namespace klndsk
