// The process-wide process manager: starts an executable through the first factory that serves its URI.
#pragma once

#include "zimra/CObject.h"
#include "zimra/IMutex.h"
#include "zimra/IProcessManager.h"
#include "zimra/TSimpleArray.h"

namespace zimra {

// The factories are asked in registration order under one re-entrant mutex, which stays held while a
// factory starts a process. A factory's error ends the search and reaches the caller.
class CProcessManager : public CObject, public virtual IProcessManager {
public:
    CProcessManager();
    ~CProcessManager() override;
    CProcessManager(const CProcessManager&) = delete;
    CProcessManager& operator=(const CProcessManager&) = delete;

    // A null factory is refused with CInvalidArgError.
    void addProcessFactory(IProcessFactory* factory) override;
    void removeProcessFactory(const IProcessFactory* factory) override;

    P<IProcess> tryCreateProcess(const IURI& executable, const String& arguments, const PFrail<IURI>& workingFolder,
                                 IBase* extra, int32_t priority) override;
    // CURITypeNotSupportedError for the executable's URI when no factory serves it; never calls a
    // factory's own throwing form.
    P<IProcess> createProcess(const IURI& executable, const String& arguments, const PFrail<IURI>& workingFolder,
                              IBase* extra, int32_t priority) override;

private:
    P<IMutex> mutex;
    TCleaningSimpleArray<P<IProcessFactory>> factories;
};

}  // namespace zimra
