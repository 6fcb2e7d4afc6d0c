// The description of one running process of this platform, from its /proc entry.
#pragma once

#include <string>

#include "zimra/CObject.h"
#include "zimra/IProcessInformation.h"

namespace zimra::posix {

class CProcessInformation : public CObject, public virtual IProcessInformation {
public:
    // procRoot is the /proc folder the process was found in; the full path is looked up on request.
    CProcessInformation(uint32_t processId, uint32_t parentProcessId, const String& executableFileName,
                        const std::string& procRoot = "/proc");

    uint32_t getProcessId() override { return processId; }
    uint32_t getParentProcessId() override { return parentProcessId; }
    String getExecutableFileName() override { return executableFileName; }
    String getExecutablePath() override;

private:
    uint32_t processId;
    uint32_t parentProcessId;
    String executableFileName;
    std::string procRoot;
};

}  // namespace zimra::posix
