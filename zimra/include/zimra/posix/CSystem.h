// The system service of this platform: what it tells about the operating system and the machine.
#pragma once

#include <string>

#include "zimra/CHostSystemInfo.h"
#include "zimra/CObject.h"
#include "zimra/COSVersionInfo.h"
#include "zimra/P.h"

namespace zimra::posix {

class CSystem : public CObject {
public:
    // What uname reports, and the text of the os-release file.
    struct OSFacts {
        std::string release;  // the kernel release, "6.1.0-18-amd64"
        std::string machine;  // "x86_64", "aarch64", ...
        std::string osRelease;
    };

    // The kernel's version as major.minor.0.patch, named by the distribution's os-release file (read
    // from /etc/os-release, else /usr/lib/os-release) and the kernel release. Throws CException when uname
    // fails.
    P<COSVersionInfo> getOSVersionInfo();
    // A new object on every call; the machine is 0 when it is not known.
    P<CHostSystemInfo> getHostSystemInfo();

    static P<COSVersionInfo> makeOSVersionInfo(const OSFacts& facts);
    static uint16_t machineCodeOf(const std::string& machine);
    // The value of one variable of an os-release text, unquoted and unescaped; empty when it is absent.
    static std::string osReleaseValue(const std::string& osRelease, const std::string& name);
};

}  // namespace zimra::posix
