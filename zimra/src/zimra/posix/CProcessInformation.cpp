// The description of one running process of this platform, from its /proc entry.
#include "zimra/posix/CProcessInformation.h"

#include <unistd.h>

#include "zimra/StringConversion.h"

namespace zimra::posix {

CProcessInformation::CProcessInformation(uint32_t processId, uint32_t parentProcessId,
                                         const String& executableFileName, const std::string& procRoot)
    : processId(processId), parentProcessId(parentProcessId), executableFileName(executableFileName),
      procRoot(procRoot) {}

String CProcessInformation::getExecutablePath() {
    std::string buffer(4096, '\0');
    const std::string link = procRoot + "/" + std::to_string(processId) + "/exe";
    const ssize_t length = readlink(link.c_str(), buffer.data(), buffer.size());
    if (length <= 0 || static_cast<size_t>(length) >= buffer.size())
        return String("");
    return fromUTF8(buffer.data(), static_cast<int32_t>(length));
}

}  // namespace zimra::posix
