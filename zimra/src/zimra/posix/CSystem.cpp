// The system service of this platform: the operating system from uname and os-release, the host machine.
#include "zimra/posix/CSystem.h"

#include <sys/utsname.h>

#include <fstream>

#include "zimra/CException.h"
#include "zimra/StringConversion.h"
#include "zimra/Create.h"

namespace zimra::posix {

namespace {

// os-release files are a few hundred bytes; a larger one is not read further.
constexpr std::streamsize kMaxOSReleaseBytes = 64 * 1024;

std::string readOSRelease() {
    for (const char* path : {"/etc/os-release", "/usr/lib/os-release"}) {
        std::ifstream in(path, std::ios::binary);
        if (!in)
            continue;
        std::string text(static_cast<size_t>(kMaxOSReleaseBytes), '\0');
        in.read(text.data(), kMaxOSReleaseBytes);
        text.resize(static_cast<size_t>(in.gcount()));
        return text;
    }
    return std::string();
}

// The leading decimal number of text at `at`, moving `at` past it; 0 without digits. Very long digit runs
// stop counting rather than overflow.
int32_t leadingNumber(const std::string& text, size_t& at) {
    int32_t value = 0;
    int digits = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        if (++digits <= 9)
            value = value * 10 + (text[at] - '0');
    }
    return value;
}

bool is64Bit(const std::string& machine) {
    return machine.find("64") != std::string::npos || machine == "s390x";
}

bool is32Bit(const std::string& machine) {
    const bool x86 = machine.size() == 4 && machine[0] == 'i' && machine.compare(2, 2, "86") == 0;
    return x86 || machine.rfind("arm", 0) == 0;
}

}  // namespace

std::string CSystem::osReleaseValue(const std::string& osRelease, const std::string& name) {
    size_t lineStart = 0;
    while (lineStart < osRelease.size()) {
        size_t lineEnd = osRelease.find('\n', lineStart);
        if (lineEnd == std::string::npos)
            lineEnd = osRelease.size();
        size_t at = osRelease.find_first_not_of(" \t", lineStart);
        if (at < lineEnd && osRelease.compare(at, name.size(), name) == 0 && at + name.size() < lineEnd &&
            osRelease[at + name.size()] == '=') {
            at += name.size() + 1;
            std::string value;
            char quote = 0;
            if (at < lineEnd && (osRelease[at] == '"' || osRelease[at] == '\'')) {
                quote = osRelease[at];
                ++at;
            }
            for (; at < lineEnd; ++at) {
                const char c = osRelease[at];
                if (quote && c == quote)
                    break;
                if (c == '\\' && quote != '\'' && at + 1 < lineEnd) {
                    value += osRelease[++at];
                    continue;
                }
                if (c == '\r' && at + 1 == lineEnd)
                    break;
                value += c;
            }
            return value;
        }
        lineStart = lineEnd + 1;
    }
    return std::string();
}

uint16_t CSystem::machineCodeOf(const std::string& machine) {
    if (machine == "x86_64" || machine == "amd64")
        return CHostSystemInfo::kMachineX64;
    if (machine == "aarch64" || machine == "arm64")
        return CHostSystemInfo::kMachineARM64;
    return CHostSystemInfo::kMachineUnknown;
}

P<COSVersionInfo> CSystem::makeOSVersionInfo(const OSFacts& facts) {
    size_t at = 0;
    const int32_t major = leadingNumber(facts.release, at);
    int32_t minor = 0;
    int32_t patch = 0;
    if (at < facts.release.size() && facts.release[at] == '.') {
        minor = leadingNumber(facts.release, ++at);
        if (at < facts.release.size() && facts.release[at] == '.')
            patch = leadingNumber(facts.release, ++at);
    }

    std::string name = osReleaseValue(facts.osRelease, "PRETTY_NAME");
    if (name.empty()) {
        name = osReleaseValue(facts.osRelease, "NAME");
        const std::string version = osReleaseValue(facts.osRelease, "VERSION");
        if (!name.empty() && !version.empty())
            name += " " + version;
    }
    if (name.empty())
        name = "Linux";
    if (!facts.release.empty())
        name += " (kernel " + facts.release + ")";
    if (is64Bit(facts.machine))
        name += ", 64-bit";
    else if (is32Bit(facts.machine))
        name += ", 32-bit";
    if (machineCodeOf(facts.machine) == CHostSystemInfo::kMachineARM64)
        name += " on ARM64";
    return create<COSVersionInfo>(fromUTF8(name.c_str(), static_cast<int32_t>(name.size())), major, minor, 0, patch);
}

P<COSVersionInfo> CSystem::getOSVersionInfo() {
    utsname names{};
    if (uname(&names) != 0)
        throw CException(String("Failed to get the version of of the operating system"), String());
    return makeOSVersionInfo(OSFacts{names.release, names.machine, readOSRelease()});
}

P<CHostSystemInfo> CSystem::getHostSystemInfo() {
    utsname names{};
    return create<CHostSystemInfo>(uname(&names) == 0 ? machineCodeOf(names.machine)
                                                       : CHostSystemInfo::kMachineUnknown);
}

}  // namespace zimra::posix
