// Fuzz target: reads arbitrary text as an ISO 8601 date and time; it parses into fields in range or fails cleanly.
#include <cstddef>
#include <cstdint>

#include "zimra/CISO8601Parser.h"
#include "zimra/CParseError.h"
#include "zimra/Create.h"
#include "zimra/StringConversion.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 4096)
        return 0;
    const zimra::String text = zimra::fromUTF8(reinterpret_cast<const char*>(data), static_cast<std::int32_t>(size));
    zimra::CDateTime value;
    try {
        value = zimra::create<zimra::CISO8601Parser>()->parse(text);
    } catch (const zimra::CParseError&) {
        return 0;
    }
    // Whatever parsed obeys the per-field ranges; a time is all there or all absent.
    const bool dateInRange = value.year >= 0 && value.year <= 9999 && value.month >= 1 && value.month <= 12 &&
                             value.day >= 1 && value.day <= 31;
    const bool noTime = value.hour == -1 && value.minute == -1 && value.second == -1;
    const bool timeInRange = value.hour >= 0 && value.hour <= 24 && value.minute >= 0 && value.minute <= 59 &&
                             value.second >= 0 && value.second <= 60;
    const bool zoneInRange = value.zoneOffset == zimra::CDateTime::kUtc ||
                             (value.zoneOffset >= -(24 * 60 + 59) && value.zoneOffset <= 24 * 60 + 59);
    if (!dateInRange || !(noTime || timeInRange) || !zoneInRange)
        __builtin_trap();
    return 0;
}
