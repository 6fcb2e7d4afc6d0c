// The process-wide process manager: the ordered search of the registered process factories.
#include "zimra/CProcessManager.h"

#include "zimra/CInvalidArgError.h"
#include "zimra/CScopedLock.h"
#include "zimra/CURITypeNotSupportedError.h"
#include "zimra/IMutexFactory.h"

namespace zimra {

CProcessManager::CProcessManager() : mutex(createMutex()) {}

CProcessManager::~CProcessManager() {
    factories.clear();
}

void CProcessManager::addProcessFactory(IProcessFactory* factory) {
    if (!factory)
        throw CInvalidArgError(String("factory"), String("CProcessManager::addProcessFactory"), this);
    CScopedLock lock(mutex);
    factories.append(P<IProcessFactory>(factory));
}

void CProcessManager::removeProcessFactory(const IProcessFactory* factory) {
    CScopedLock lock(mutex);
    factories.removeFirst(static_cast<const IBase*>(factory));
}

P<IProcess> CProcessManager::tryCreateProcess(const IURI& executable, const String& arguments,
                                              const PFrail<IURI>& workingFolder, IBase* extra, int32_t priority) {
    CScopedLock lock(mutex);
    const int32_t count = factories.getCount();
    for (int32_t i = 0; i < count && i < factories.getCount(); ++i) {
        // Kept alive here in case a nested call removes it while it works.
        const P<IProcessFactory> factory = factories.get(i);
        if (P<IProcess> process = factory->tryCreateProcess(executable, arguments, workingFolder, extra, priority))
            return process;
    }
    return nullptr;
}

P<IProcess> CProcessManager::createProcess(const IURI& executable, const String& arguments,
                                           const PFrail<IURI>& workingFolder, IBase* extra, int32_t priority) {
    P<IProcess> process = tryCreateProcess(executable, arguments, workingFolder, extra, priority);
    if (!process)
        throw CURITypeNotSupportedError(&executable);
    return process;
}

}  // namespace zimra
