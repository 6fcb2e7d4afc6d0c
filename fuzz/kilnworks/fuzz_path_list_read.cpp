// Fuzz target: reads arbitrary bytes as a path-list file.
#include <cstddef>
#include <cstdint>
#include <string>

#include "klndsk/CPathnameListFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > (1u << 20))
        return 0;
    klndsk::CPathnameListFile list;
    list.loadBytes(std::string(reinterpret_cast<const char*>(data), size));
    std::size_t total = 0;
    for (std::int32_t i = 0; i < list.getCount(); ++i) {
        const std::u16string path = list.getAt(i);
        // Every path is a trimmed, non-empty piece of the text, so together they are never longer.
        if (path.empty() || path.find(u'\n') != std::u16string::npos)
            __builtin_trap();
        total += path.size();
    }
    if (total * 2 > size)
        __builtin_trap();
    return 0;
}
