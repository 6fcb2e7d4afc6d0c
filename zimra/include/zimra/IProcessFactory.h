// Makers of started processes for executables named by URIs.
#pragma once

#include <cstdint>

#include "zimra/IBase.h"
#include "zimra/IProcess.h"
#include "zimra/IURI.h"
#include "zimra/P.h"
#include "zimra/PFrail.h"
#include "zimra/String.h"

namespace zimra {

// Priorities: 10 above normal, 20 high, 30 real time, -10 below normal, -20 idle, anything else normal.
class IProcessFactory : public virtual IBase {
public:
    // Null when the factory does not serve the executable's URI. A null working folder means the
    // caller's own; the arguments are one text appended after the program.
    virtual P<IProcess> tryCreateProcess(const IURI& executable, const String& arguments,
                                         const PFrail<IURI>& workingFolder, IBase* extra, int32_t priority) = 0;
    // Throws instead of returning null.
    virtual P<IProcess> createProcess(const IURI& executable, const String& arguments,
                                      const PFrail<IURI>& workingFolder, IBase* extra, int32_t priority) = 0;
};

}  // namespace zimra
