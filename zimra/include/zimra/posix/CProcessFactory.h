// The process factory of this platform: starts local programs named by "file" URIs or plain paths.
#pragma once

#include "zimra/CObject.h"
#include "zimra/IProcessFactory.h"

namespace zimra::posix {

class CProcessFactory : public CObject, public virtual IProcessFactory {
public:
    // Null for a URI of another scheme than "file" (or none).
    P<IProcess> tryCreateProcess(const IURI& executable, const String& arguments, const PFrail<IURI>& workingFolder,
                                 IBase* extra, int32_t priority) override;
    // CURITypeNotSupportedError instead of null.
    P<IProcess> createProcess(const IURI& executable, const String& arguments, const PFrail<IURI>& workingFolder,
                              IBase* extra, int32_t priority) override;
};

}  // namespace zimra::posix
