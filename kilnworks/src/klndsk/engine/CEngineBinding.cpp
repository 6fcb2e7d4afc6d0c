// Binding the disc-writing engine.
#include "klndsk/CEngineBinding.h"

#include "vexa/TextCodec.h"
#include "zimra/Localize.h"
#include "zimra/StringConversion.h"

#include <cstring>
#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace klndsk {

namespace enginebinding {

template <class F>
void assign(F& slot, void* address) {
    slot = reinterpret_cast<F>(address);
}

std::u16string localized(const char* key, const char16_t* fallback) {
    const zimra::String text = zimra::localize(zimra::fromUTF8(key), zimra::String(fallback));
    const zimra::String utf8 = zimra::toUTF8Encoded(text);
    return vexa::text::fromUtf8(
        std::string(reinterpret_cast<const char*>(utf8->getData()), static_cast<std::size_t>(utf8->getByteLength())));
}

// The dynamic loader maps a library's segments as its headers describe them and faults when a
// segment lies beyond the end of the file, so a truncated or damaged library is refused here first:
// it must be a 64-bit shared object of this machine whose headers and segments lie inside the file.
bool isWholeSharedObject(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    std::vector<unsigned char> head;
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size >= static_cast<off_t>(sizeof(Elf64_Ehdr));
    Elf64_Ehdr header{};
    if (ok)
        ok = ::pread(fd, &header, sizeof header, 0) == static_cast<ssize_t>(sizeof header);
    const auto size = static_cast<std::uint64_t>(st.st_size);
    if (ok)
        ok = std::memcmp(header.e_ident, ELFMAG, SELFMAG) == 0 && header.e_ident[EI_CLASS] == ELFCLASS64 &&
             header.e_ident[EI_DATA] == ELFDATA2LSB && header.e_type == ET_DYN && header.e_machine == EM_X86_64 &&
             header.e_phentsize == sizeof(Elf64_Phdr) && header.e_phnum > 0 &&
             header.e_phoff <= size && header.e_phnum * sizeof(Elf64_Phdr) <= size - header.e_phoff &&
             (header.e_shoff == 0 || (header.e_shoff <= size && static_cast<std::uint64_t>(header.e_shnum) *
                                                                        header.e_shentsize <= size - header.e_shoff));
    for (std::uint16_t i = 0; ok && i < header.e_phnum; ++i) {
        Elf64_Phdr segment{};
        ok = ::pread(fd, &segment, sizeof segment, static_cast<off_t>(header.e_phoff + i * sizeof segment)) ==
             static_cast<ssize_t>(sizeof segment);
        if (ok && segment.p_type != PT_NULL)
            ok = segment.p_offset <= size && segment.p_filesz <= size - segment.p_offset;
    }
    ::close(fd);
    return ok;
}

std::u16string replaceAll(std::u16string text, const std::u16string& what, const std::u16string& with) {
    for (std::size_t at = text.find(what); at != std::u16string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}
}  // namespace enginebinding

bool CEngineBinding::load(const std::string& programFolder, const MessageSink& sink) {
    using enginebinding::assign;
    if (m_bound)
        return true;
    std::string folder = programFolder;
    if (!folder.empty() && folder.back() != '/')
        folder.push_back('/');
    const std::string path = folder + kEngineLibrary;
    void* handle = enginebinding::isWholeSharedObject(path) ? ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL) : nullptr;
    EngineFunctions table;
    bool complete = false;
    if (!handle) {
        if (sink) {
            sink(enginebinding::replaceAll(u"Could not load %DLLNAME%", u"%DLLNAME%", vexa::text::fromUtf8(path)), 16);
        }
    } else {
        // Looked up in this order; a missing function leaves its entry empty.
        struct Lookup {
            const char* name;
            void (*store)(EngineFunctions&, void*);
            bool required;
        };
#define KLN_ENGINE_FN(field, name, required) \
    Lookup { name, [](EngineFunctions& t, void* a) { assign(t.field, a); }, required }
        const Lookup lookups[] = {
            KLN_ENGINE_FN(createManager, "VEXA_CreateManager", false),
            KLN_ENGINE_FN(createManagerEx, "VEXA_CreateManagerEx", false),
            KLN_ENGINE_FN(createIsoFilesystem, "VEXA_CreateIsoFilesystem", true),
            KLN_ENGINE_FN(createPopulateDirectory, "VEXA_CreatePopulateDirectory", true),
            KLN_ENGINE_FN(createSearchDirectory, "VEXA_CreateSearchDirectory", true),
            KLN_ENGINE_FN(getMan, "VEXA_GetMan", true),
            KLN_ENGINE_FN(getGlobalDiscImageCreatorFactory, "VEXA_Project_GetGlobalDiscImageCreatorFactory", true),
            KLN_ENGINE_FN(createDataProject, "VEXA_Project_CreateDataProject", true),
            KLN_ENGINE_FN(createDataExProject, "VEXA_Project_CreateDataExProject", true),
            KLN_ENGINE_FN(getGlobalMultiURLSerializer, "VEXA_Project_GetGlobalMultiURLSerializer", true),
            KLN_ENGINE_FN(audioSetManager, "VEXA_Audio_SetManager", true),
            KLN_ENGINE_FN(audioRegisterFilterPlugin, "VEXA_Audio_RegisterFilterPlugin", true),
            KLN_ENGINE_FN(getGlobalMultiURLSerializer, "VEXA_Project_GetGlobalMultiURLSerializer", true),
            KLN_ENGINE_FN(createSessionedDiscImageWriter, "VEXA_Project_CreateSessionedDiscImageWriter", true),
            KLN_ENGINE_FN(getMultiFactory, "VEXA_Project_GetMultiFactory", true),
            KLN_ENGINE_FN(createAudioCDDiscImageCreatorFactory, "VEXA_Audio_CreateAudioCDDiscImageCreatorFactory", true),
            KLN_ENGINE_FN(projectSetManager, "VEXA_Project_SetManager", true),
            KLN_ENGINE_FN(createIsoFilesystemEnumerator, "VEXA_CreateIsoFilesystemEnumerator", true),
            KLN_ENGINE_FN(audioLoadDefaultPlugins, "VEXA_Audio_LoadDefaultPlugins", true),
            KLN_ENGINE_FN(createMSISODiscImageCreatorFactory, "VEXA_CreateMSISODiscImageCreatorFactory", true),
            KLN_ENGINE_FN(createAudioProject, "VEXA_Project_CreateAudioProject", true),
            KLN_ENGINE_FN(createCopyProject, "VEXA_Project_CreateCopyProject", true),
            KLN_ENGINE_FN(createDiscImageProject, "VEXA_Project_CreateDiscImageProject", true),
            KLN_ENGINE_FN(enumSupportedAudioDecodingFileFormats, "VEXA_Audio_EnumSupportedAudioDecodingFileFormats", true),
            KLN_ENGINE_FN(audioGetMediaSourceInfo, "VEXA_Audio_GetMediaSourceInfo", true),
            KLN_ENGINE_FN(createConstFormatSoundStream, "VEXA_Audio_CreateConstFormatSoundStream", true),
            KLN_ENGINE_FN(createDumpDiscImageProject, "VEXA_Project_CreateDumpDiscImageProject", true),
            KLN_ENGINE_FN(createDumpDiscImageProjectFactory, "VEXA_Project_CreateDumpDiscImageProjectFactory", true),
            KLN_ENGINE_FN(createNodeSourceChecker, "VEXA_Project_CreateNodeSourceChecker", true),
            KLN_ENGINE_FN(createFolderPopulator, "VEXA_Project_CreateFolderPopulator", true),
            KLN_ENGINE_FN(createNameConverterStandard, "VEXA_CreateNameConverterStandard", true),
            KLN_ENGINE_FN(videoSetManager, "VEXA_Video_SetManager", true),
            KLN_ENGINE_FN(videoGetSimpleVideoSourceInfo, "VEXA_Video_GetSimpleVideoSourceInfo", true),
            KLN_ENGINE_FN(createVideoCDDiscImageCreatorFactory, "VEXA_Video_CreateVideoCDDiscImageCreatorFactory", true),
            KLN_ENGINE_FN(enumSupportedVideoCDFileFormats, "VEXA_Video_EnumSupportedVideoCDFileFormats", true),
            KLN_ENGINE_FN(createSimpleVideoProject, "VEXA_Project_CreateSimpleVideoProject", true),
            KLN_ENGINE_FN(createVideoCDSourceAnalyzer, "VEXA_Video_CreateVideoCDSourceAnalyzer", true),
            KLN_ENGINE_FN(audioRegisterSourceStreamFactory, "VEXA_Audio_RegisterSourceStreamFactory", true),
            KLN_ENGINE_FN(createOptions, "VEXA_Project_CreateOptions", true),
            KLN_ENGINE_FN(isDiscTypeRewriteable, "VEXA_IsDiscTypeRewriteable", true),
            KLN_ENGINE_FN(getDiscTypeCategory, "VEXA_GetDiscTypeCategory", true),
            KLN_ENGINE_FN(getIntFromDiscTypeCategory, "VEXA_GetIntFromDiscTypeCategory", true),
            KLN_ENGINE_FN(getIntFromDiscType, "VEXA_GetIntFromDiscType", true),
            KLN_ENGINE_FN(getStringFromDiscType, "VEXA_GetStringFromDiscType", true),
            KLN_ENGINE_FN(isDiscTypeWriteable, "VEXA_IsDiscTypeWriteable", true),
            KLN_ENGINE_FN(kbsSpeedToXSpeed, "VEXA_KBSSpeedToXSpeed", true),
            KLN_ENGINE_FN(getMaximumDiscCapacity, "VEXA_GetMaximumDiscCapacity", true),
            KLN_ENGINE_FN(canDiscTypeBeFinalized, "VEXA_CanDiscTypeBeFinalized", true),
            KLN_ENGINE_FN(isDiscTypeEraseable, "VEXA_IsDiscTypeEraseable", true),
            KLN_ENGINE_FN(createBuildOptionsFilter, "VEXA_Project_CreateBuildOptionsFilter", true),
            KLN_ENGINE_FN(createOptionsFilterChain, "VEXA_Project_CreateOptionsFilterChain", true),
            KLN_ENGINE_FN(getPrimaryDiscType, "VEXA_GetPrimaryDiscType", true),
            KLN_ENGINE_FN(enumDiscCapacities, "VEXA_EnumDiscCapacities", true),
            KLN_ENGINE_FN(createOptionsFilterProviderAndListener, "VEXA_Project_CreateOptionsFilterProviderAndListener", true),
            KLN_ENGINE_FN(getLastError, "VEXA_GetLastError", true),
            KLN_ENGINE_FN(clearDiscCacheByDrive, "VEXA_ClearDiscCacheByDrive", true),
            KLN_ENGINE_FN(getDefaultStatusDevice, "VEXA_GetDefaultStatusDevice", true),
            KLN_ENGINE_FN(setLastError, "VEXA_SetLastError", true),
            KLN_ENGINE_FN(createBuffer, "VEXA_CreateBuffer", true),
            KLN_ENGINE_FN(getMaximumFileSize, "VEXA_GetMaximumFileSize", true),
            KLN_ENGINE_FN(createFilesystemCopy, "VEXA_CreateFilesystemCopy", true),
            KLN_ENGINE_FN(getXMLFromMessageID, "VEXA_GetXMLFromMessageID", true),
            KLN_ENGINE_FN(audioCreateCDAudioStream, "VEXA_Audio_CreateCDAudioStream", false),
            KLN_ENGINE_FN(audioSetGlobalLogManager, "VEXA_Audio_SetGlobalLogManager", true),
        };
#undef KLN_ENGINE_FN
        static_assert(sizeof lookups / sizeof lookups[0] == 64);
        complete = true;
        for (const Lookup& lookup : lookups) {
            void* address = ::dlsym(handle, lookup.name);
            lookup.store(table, address);
            if (lookup.required && !address)
                complete = false;
        }
        if (!table.createManager && !table.createManagerEx)
            complete = false;
    }
    if (!complete) {
        if (handle)
            ::dlclose(handle);
        if (sink) {
            const std::u16string text = enginebinding::localized("CKlnDskApp.FailedToLoadVEXADll",
                                                                 u"Could not load %VEXADLL% - maybe old version?");
            sink(enginebinding::replaceAll(text, u"%VEXADLL%", u"libvexa.so"), 64);
        }
        return false;
    }
    m_handle = handle;
    m_path = path;
    m_functions = table;
    m_bound = true;
    return true;
}

vexa::CPtr<vexa::IManager> CEngineBinding::createManager() const {
    void* out = nullptr;
    bool made = false;
    if (m_functions.createManagerEx)
        made = m_functions.createManagerEx(vexa::iid::Manager, &out, 0);
    else if (m_functions.createManager)
        made = m_functions.createManager(vexa::iid::Manager, &out);
    return made ? vexa::CPtr<vexa::IManager>::adopt(static_cast<vexa::IManager*>(out)) : vexa::CPtr<vexa::IManager>();
}

}  // namespace klndsk
