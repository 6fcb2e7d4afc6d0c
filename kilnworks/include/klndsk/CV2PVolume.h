// The project volume: an engine data project seen as an ordinary ISO volume, and the file system
// that makes such volumes.
#pragma once

#include "klndsk/CV2PNode.h"
#include "klndsk/IP2VNode.h"
#include "vexa/IDataComponent.h"
#include "vexa/IFilesystem.h"
#include "vexa/IISOVolume.h"

namespace klndsk {

// File-system flags of the volume.
namespace v2pflag {
inline constexpr std::uint32_t IsoLevel1 = 0x1;
inline constexpr std::uint32_t IsoLevel2 = 0x2;
inline constexpr std::uint32_t Romeo = 0x4;
inline constexpr std::uint32_t Joliet = 0x8;
inline constexpr std::uint32_t UdfMask = 0x1F80;
inline constexpr std::uint32_t Primary = 0x1000000;
inline constexpr std::uint32_t Secondary = 0x2000000;
inline constexpr std::uint32_t Initial = 0x3000000;
}  // namespace v2pflag

class CV2PVolume final : public vexa::CInterface_Impl<vexa::IISOVolume, vexa::iid::ISOVolume>,
                         public virtual IP2VLayer {
public:
    // A volume without project; `streamCreator` (optional) goes to every directory.
    static CV2PVolume* create(vexa::IInterface* streamCreator);

    std::uint32_t AddRef() override { return CInterface_Impl::AddRef(); }
    std::uint32_t Release() override { return CInterface_Impl::Release(); }
    bool QueryInterface(vexa::InterfaceId id, void** out) override;

    // IP2VLayer
    bool attachProject(vexa::IInterface* project) override;
    bool setProjectListener(vexa::IInterface* listener) override;
    vexa::IInterface* getProject() override { return m_project.share(); }
    vexa::IInterface* getProjectListener() override { return m_listener.share(); }
    void setManageFileSystems(bool manage) override { m_manageFileSystems = manage; }

    // vexa::IVolume
    bool build(std::uint32_t) override { return false; }
    vexa::IReadStream* imageStream() override { return nullptr; }
    bool reset() override { return true; }
    bool isSealed() override { return false; }
    vexa::IDirectory* rootDirectory() override;
    vexa::IInterface* reservedQuery() override { return nullptr; }
    vexa::IString* volumeName() override;
    bool setVolumeName(vexa::IString* name) override;
    std::uint64_t estimateImageSize(std::int32_t, std::int32_t) override { return 0; }
    bool attachToSession(vexa::ISession*) override { return false; }
    bool fitsSession(vexa::ISession*) override { return false; }
    vexa::INameConverterFactory* nameConverterFactory() override { return nullptr; }
    // vexa::IISOVolume
    bool setOptions(std::uint32_t flags) override;
    std::uint32_t options() override { return m_flags; }
    bool hasJolietTree() override;
    vexa::IFile* createLooseFile(vexa::IString*, std::int32_t, vexa::IReadStream*) override { return nullptr; }
    vexa::IEnum* enumerateLooseFiles() override { return nullptr; }
    void removeLooseFile(vexa::INode*) override {}
    bool setBootEntry(vexa::IBootEntry*) override { return false; }
    bool setBootImage(vexa::IReadStream*) override { return false; }
    vexa::IBootEntry* bootEntry() override { return nullptr; }
    vexa::IReadStream* bootImage() override { return nullptr; }
    bool isBootable() override { return false; }

private:
    explicit CV2PVolume(vexa::IInterface* streamCreator);
    ~CV2PVolume() override = default;

    void applyFileSystemFlags();
    bool listenerAccepts(vexa::IInterface* project);

    vexa::CPtr<vexa::IInterface> m_project;
    vexa::CPtr<vexa::IInterface> m_listener;
    vexa::CPtr<vexa::IDataComponent> m_settings;
    vexa::CPtr<CV2PDirectory> m_root;
    std::uint32_t m_flags = v2pflag::Initial;
    bool m_manageFileSystems = false;
    vexa::CPtr<vexa::IInterface> m_streamCreator;
};

// The program's file system over engine data projects.
class CV2PFS final : public vexa::CInterface_Impl<vexa::IFilesystem, vexa::iid::Filesystem> {
public:
    vexa::IISOVolume* openVolume(vexa::IReadStream*, vexa::IVolumeContext*) override { return nullptr; }
    vexa::IISOVolume* openSessionVolume(vexa::ISession*, vexa::IVolumeContext*) override { return nullptr; }
    vexa::IISOVolume* createSessionVolume(vexa::ISession*, vexa::IVolumeContext*) override { return nullptr; }
    // A volume over a new engine data project with the engine's own project listener; null when the
    // engine offers no listener for the project's disc-image creator.
    vexa::IISOVolume* createVolume(vexa::IVolumeContext*) override;

private:
    friend CV2PFS* createV2PFilesystem(void* libraryHandle);
    CV2PFS() = default;
    ~CV2PFS() override = default;
};

// Resolves the engine functions from the library handle and makes the file system.
CV2PFS* createV2PFilesystem(void* libraryHandle);
// A writable volume with the given read-stream creator (or none), without project.
CV2PVolume* createV2PVolume(vexa::IInterface* streamCreator);

}  // namespace klndsk
