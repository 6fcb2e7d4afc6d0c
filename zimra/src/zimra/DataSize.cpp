// Byte counts as short texts with a unit.
#include "zimra/DataSize.h"

#include <cmath>

#include "ValueText.h"
#include "zimra/Localize.h"
#include "zimra/StringConversion.h"

namespace zimra {

String formatDataSize(int64_t bytes, int32_t unit, int32_t precision) {
    double x = std::fabs(static_cast<double>(bytes));
    if (unit < 0) {
        unit = 0;
        while (unit < 4 && x >= 950.0) {
            x /= 1024.0;
            ++unit;
        }
    } else {
        for (int32_t i = 0; i < unit && i < 4; ++i)
            x /= 1024.0;
    }
    if (bytes < 0)
        x = -x;
    char number[50];
    formatInCLocale(number, sizeof number, "%.*f ", precision, x);
    return valuetext::fromU16(valuetext::toU16(valuetext::fromUtf8(number)) +
                              valuetext::toU16(getDataSizeUnitName(unit)));
}

String getDataSizeUnitName(int32_t unit) {
    switch (unit) {
    case 0: return localize(String("zimra.dataSize.Bytes"), String("Bytes"));
    case 1: return localize(String("zimra.dataSize.KB"), String("KB"));
    case 2: return localize(String("zimra.dataSize.MB"), String("MB"));
    case 3: return localize(String("zimra.dataSize.GB"), String("GB"));
    case 4: return localize(String("zimra.dataSize.TB"), String("TB"));
    default: return String(u"");
    }
}

}  // namespace zimra
