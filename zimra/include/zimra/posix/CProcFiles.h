// Readers of the text files of /proc and /sys that the system service and the system information use.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "zimra/SMemoryStatus.h"

namespace zimra::posix {

// Every parser takes the file's text as it was read and never fails: fields it cannot make sense of are
// left at their defaults, so an odd kernel or a truncated read gives less information, not an error.
class CProcFiles {
public:
    struct CpuInfo {
        std::string name;    // "model name", else "Processor" or "Hardware"
        std::string vendor;  // "vendor_id", else "CPU implementer"
        int32_t clockMHz = 0;
    };

    struct ProcessStat {
        uint32_t pid = 0;
        uint32_t parentPid = 0;
        std::string name;  // the command name between the parentheses
    };

    // Reads a whole small file; empty when it cannot be read. At most maxBytes are read.
    static std::string readFile(const std::string& path, size_t maxBytes = 1024 * 1024);
    // The first line of a small file, without its line end.
    static std::string readLine(const std::string& path);
    // The names in a folder, sorted; none when it cannot be listed.
    static std::vector<std::string> sortedEntries(const std::string& folder);

    // The value of one "Key:   1234 kB" line of /proc/meminfo in bytes; -1 when absent or malformed.
    static int64_t memInfoBytes(const std::string& meminfo, const std::string& key);
    // Physical figures from /proc/meminfo (MemAvailable, else MemFree + Buffers + Cached); virtual ones
    // from the address-space limit and the VmSize line of /proc/self/status.
    static void memoryStatus(const std::string& meminfo, const std::string& selfStatus, uint64_t addressSpace,
                             SMemoryStatus& out);
    // The first processor block of /proc/cpuinfo.
    static CpuInfo cpuInfo(const std::string& cpuinfo);
    // One /proc/<pid>/stat line; false when it has no "pid (name) state ppid" beginning. The name may hold
    // spaces and parentheses: it ends at the last ")".
    static bool processStat(const std::string& stat, ProcessStat& out);
    // Whether a sysfs bitmap ("1 0 3" - hexadecimal words of the machine's long, most significant first)
    // has the bit set.
    static bool bitmapHasBit(const std::string& bitmap, int32_t bit);
    // The text without blanks, tabs and line ends at either end.
    static std::string trim(const std::string& text);
    // The positive decimal number a whole text holds (surrounding blanks allowed); -1 otherwise.
    static int64_t decimal(const std::string& text);
};

}  // namespace zimra::posix
