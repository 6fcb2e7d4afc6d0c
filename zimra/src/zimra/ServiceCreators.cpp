// The creators of the framework services reached through their interfaces, with their default set-up.
#include "zimra/CFileSystemManager.h"
#include "zimra/CJsonValueStoreFactory.h"
#include "zimra/CLogManager.h"
#include "zimra/CProcessManager.h"
#include "zimra/CStreamManager.h"
#include "zimra/CStringLocalizer.h"
#include "zimra/CValueStoreManager.h"
#include "zimra/CXmlValueStoreFactory.h"
#include "zimra/Create.h"
#include "zimra/archive/zip/CZipStreamFactory.h"
#include "zimra/posix/CDiskStreamFactory.h"
#include "zimra/posix/CFileSystem.h"
#include "zimra/posix/CProcessFactory.h"
#include "zimra/posix/CRegistryValueStoreFactory.h"

namespace zimra {

template <>
P<ILogManager>& createSingleton<ILogManager>(P<ILogManager>& out) {
    out = create<CLogManager>();
    return out;
}

template <>
P<IStreamManager>& createSingleton<IStreamManager>(P<IStreamManager>& out) {
    P<CStreamManager> manager = create<CStreamManager>();
    // Local files first, so plain paths and "file" URIs work from the start.
    manager->addStreamFactory(P<IStreamFactory>(create<posix::CDiskStreamFactory>()).get());
    // Entries of zip packages, for "zipfile" URIs.
    manager->addStreamFactory(P<IStreamFactory>(create<archive::zip::CZipStreamFactory>()).get());
    out = manager;
    return out;
}

template <>
P<IStringLocalizer>& createSingleton<IStringLocalizer>(P<IStringLocalizer>& out) {
    out = create<CStringLocalizer>();
    return out;
}

template <>
P<IProcessManager>& createSingleton<IProcessManager>(P<IProcessManager>& out) {
    P<CProcessManager> manager = create<CProcessManager>();
    // Local programs start through posix_spawn.
    manager->addProcessFactory(P<IProcessFactory>(create<posix::CProcessFactory>()).get());
    out = manager;
    return out;
}

template <>
P<IFileSystemManager>& createSingleton<IFileSystemManager>(P<IFileSystemManager>& out) {
    out = create<CFileSystemManager>();
    // The machine's own files come first; other file systems register themselves later.
    out->addFileSystem(create<posix::CFileSystem>().get());
    return out;
}

template <>
P<IValueStoreManager>& createSingleton<IValueStoreManager>(P<IValueStoreManager>& out) {
    P<CValueStoreManager> manager = create<CValueStoreManager>();
    // The kinds serve disjoint URIs, so the order decides nothing.
    manager->addValueStoreFactory(P<IValueStoreFactory>(create<posix::CRegistryValueStoreFactory>()).get());
    manager->addValueStoreFactory(P<IValueStoreFactory>(create<CXmlValueStoreFactory>()).get());
    manager->addValueStoreFactory(P<IValueStoreFactory>(create<CJsonValueStoreFactory>()).get());
    out = manager;
    return out;
}

}  // namespace zimra
