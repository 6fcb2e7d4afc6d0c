// Fuzz target: arbitrary text read as the /proc and /sys files the system service and system information parse.
#include <cstddef>
#include <cstdint>
#include <string>

#include "zimra/SMemoryStatus.h"
#include "zimra/posix/CProcFiles.h"
#include "zimra/posix/CSystem.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > (1u << 16))
        return 0;
    using zimra::posix::CProcFiles;
    const std::string text(reinterpret_cast<const char*>(data), size);
    zimra::SMemoryStatus status;
    CProcFiles::memoryStatus(text, text, UINT64_MAX, status);
    CProcFiles::memInfoBytes(text, "MemTotal");
    CProcFiles::cpuInfo(text);
    CProcFiles::ProcessStat stat;
    CProcFiles::processStat(text, stat);
    for (int32_t bit : {0, 1, 53, 63, 64, 1000})
        CProcFiles::bitmapHasBit(text, bit);
    CProcFiles::decimal(text);
    zimra::posix::CSystem::osReleaseValue(text, "PRETTY_NAME");
    zimra::posix::CSystem::makeOSVersionInfo({text, text, text});
    return 0;
}
