// A description of one running process.
#pragma once

#include <cstdint>

#include "zimra/IBase.h"
#include "zimra/String.h"

namespace zimra {

class IProcessInformation : public virtual IBase {
public:
    virtual uint32_t getProcessId() = 0;
    virtual uint32_t getParentProcessId() = 0;
    // The executable's file name ("bash"); the kernel's command name when the file cannot be seen.
    virtual String getExecutableFileName() = 0;
    // The executable's full path; empty when the process is gone or not ours to look at.
    virtual String getExecutablePath() = 0;
};

}  // namespace zimra
