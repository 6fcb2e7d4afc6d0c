// The project volume and its file system.
#include "klndsk/CV2PVolume.h"

#include "klndsk/V2PEngine.h"
#include "vexa/CEngineString.h"
#include "vexa/IDiscImageCreator.h"

#include <cstring>

namespace klndsk {


CV2PVolume::CV2PVolume(vexa::IInterface* streamCreator)
    : m_streamCreator(vexa::CPtr<vexa::IInterface>::retain(streamCreator)) {}

CV2PVolume* CV2PVolume::create(vexa::IInterface* streamCreator) { return new CV2PVolume(streamCreator); }

bool CV2PVolume::QueryInterface(vexa::InterfaceId id, void** out) {
    switch (id) {
    case vexa::iid::Interface:
        AddRef();
        *out = static_cast<vexa::IInterface*>(static_cast<vexa::IISOVolume*>(this));
        return true;
    case vexa::iid::Volume:
        AddRef();
        *out = static_cast<vexa::IVolume*>(this);
        return true;
    case vexa::iid::ISOVolume:
        AddRef();
        *out = static_cast<vexa::IISOVolume*>(this);
        return true;
    case vexa::iid::P2VLayer:
        AddRef();
        *out = static_cast<IP2VLayer*>(this);
        return true;
    default: *out = nullptr; return false;
    }
}

bool CV2PVolume::listenerAccepts(vexa::IInterface* project) {
    // A listener is an engine object; one that does not answer the project-listener interface takes
    // every project.
    (void)project;
    return true;
}

bool CV2PVolume::attachProject(vexa::IInterface* project) {
    if (m_listener && project && !listenerAccepts(project))
        return false;
    m_root.reset();
    m_settings.reset();
    m_project.reset();
    if (!project)
        return true;
    auto data = vexa::CPtr<vexa::IDataDiscProject>::adopt(vexa::query<vexa::IDataDiscProject>(project, vexa::iid::DataDiscProject));
    m_project = vexa::CPtr<vexa::IInterface>::retain(project);
    if (!data)
        return true;
    m_settings = vexa::CPtr<vexa::IDataComponent>::adopt(data->getDataComponent());
    applyFileSystemFlags();
    auto root = vexa::CPtr<vexa::IDataFolder>::adopt(m_settings ? m_settings->getRootFolder() : nullptr);
    if (root)
        m_root = vexa::CPtr<CV2PDirectory>::adopt(CV2PDirectory::create(nullptr, root.get(), m_streamCreator.get(), true));
    return true;
}

bool CV2PVolume::setProjectListener(vexa::IInterface* listener) {
    if (listener && m_project && !listenerAccepts(m_project.get()))
        return false;
    m_listener = vexa::CPtr<vexa::IInterface>::retain(listener);
    return true;
}

void CV2PVolume::applyFileSystemFlags() {
    if (!m_settings || !m_manageFileSystems)
        return;
    m_settings->clearFileSystems();
    auto add = [this](const char* name) {
        auto text = vexa::CPtr<vexa::IString>::adopt(vexa::CEngineString::fromUtf8(name));
        m_settings->addFileSystem(text.get());
    };
    if (m_flags & v2pflag::Joliet)
        add(vexa::fsname::Joliet);
    if (m_flags & v2pflag::IsoLevel1)
        add(vexa::fsname::IsoLevel1);
    else if (m_flags & v2pflag::IsoLevel2)
        add(vexa::fsname::IsoLevel2);
    else if (m_flags & v2pflag::Romeo)
        add(vexa::fsname::Romeo);
    if (m_flags & v2pflag::UdfMask)
        add(vexa::fsname::Udf);
    if (m_flags & v2pflag::Primary)
        add(vexa::fsname::Primary);
    if (m_flags & v2pflag::Secondary)
        add(vexa::fsname::Secondary);
}

vexa::IDirectory* CV2PVolume::rootDirectory() {
    if (!m_root)
        return nullptr;
    m_root->AddRef();
    return static_cast<vexa::IDirectory*>(m_root.get());
}

vexa::IString* CV2PVolume::volumeName() { return m_settings ? m_settings->getLabel() : nullptr; }

bool CV2PVolume::setVolumeName(vexa::IString* name) { return m_settings && m_settings->setLabel(name); }

bool CV2PVolume::setOptions(std::uint32_t flags) {
    m_flags = flags;
    applyFileSystemFlags();
    return true;
}

bool CV2PVolume::hasJolietTree() { return m_settings && m_settings->hasFileSystem(vexa::fsname::Joliet); }

vexa::IISOVolume* CV2PFS::createVolume(vexa::IVolumeContext*) {
    const V2PEngineFunctions& engine = v2pFunctions();
    if (!engine.getGlobalDiscImageCreatorFactory || !engine.createDataProject)
        return nullptr;
    void* factoryOut = nullptr;
    void* projectOut = nullptr;
    if (!engine.getGlobalDiscImageCreatorFactory(vexa::iid::DiscImageCreatorFactory, &factoryOut))
        return nullptr;
    auto factory = vexa::CPtr<vexa::IDiscImageCreatorFactory>::adopt(static_cast<vexa::IDiscImageCreatorFactory*>(factoryOut));
    if (!engine.createDataProject(vexa::iid::DataDiscProject, &projectOut))
        return nullptr;
    auto project = vexa::CPtr<vexa::IDataDiscProject>::adopt(static_cast<vexa::IDataDiscProject*>(projectOut));
    auto creator = vexa::CPtr<vexa::IDiscImageCreator>::adopt(factory->createDiscImageCreator(project.get(), 0));
    if (!creator)
        return nullptr;
    void* listenerOut = nullptr;
    if (!creator->QueryInterface(vexa::iid::ProjectListener, &listenerOut))
        return nullptr;
    auto listener = vexa::CPtr<vexa::IInterface>::adopt(static_cast<vexa::IInterface*>(listenerOut));
    auto volume = vexa::CPtr<CV2PVolume>::adopt(CV2PVolume::create(nullptr));
    volume->setProjectListener(listener.get());
    volume->attachProject(project.get());
    return static_cast<vexa::IISOVolume*>(volume.detach());
}

CV2PFS* createV2PFilesystem(void* libraryHandle) {
    v2pResolve(libraryHandle);
    return new CV2PFS;
}

CV2PVolume* createV2PVolume(vexa::IInterface* streamCreator) { return CV2PVolume::create(streamCreator); }

}  // namespace klndsk
