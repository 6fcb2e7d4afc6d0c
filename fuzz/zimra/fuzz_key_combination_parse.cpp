// Fuzz target: arbitrary text parsed as a key combination and as a key trigger's sequence; what parses must
// print as text that parses back to the same keys.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "zimra/CKeyCombination.h"
#include "zimra/CKeyTrigger.h"
#include "zimra/CParseError.h"
#include "zimra/Create.h"
#include "zimra/StringConversion.h"

namespace {

std::vector<int32_t> keysOf(zimra::IKeyCombination& combination) {
    std::vector<int32_t> keys;
    for (int32_t i = 0; i < combination.getKeyCount(); ++i)
        keys.push_back(combination.getKey(i));
    return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const zimra::String text = zimra::fromUTF8(reinterpret_cast<const char*>(data), static_cast<int32_t>(size));
    try {
        zimra::CKeyCombination combination(text);
        zimra::CKeyCombination again(combination.toString());
        if (keysOf(again) != keysOf(combination))
            __builtin_trap();
    } catch (const zimra::CParseError&) {
    }
    try {
        zimra::create<zimra::CKeyTrigger>(zimra::String("fuzz"), text);
    } catch (const zimra::CParseError&) {
    }
    return 0;
}
