// Reading value objects as one kind of number.
#include "zimra/ValueConversion.h"

#include <cmath>
#include <limits>

#include "zimra/Cast.h"
#include "zimra/IBool.h"
#include "zimra/IDouble.h"
#include "zimra/IFloat.h"
#include "zimra/IInt.h"
#include "zimra/IInt64.h"

namespace zimra {

namespace {

// Truncation toward zero that stays defined for values beyond the target's range: they give its nearest
// end, and not-a-number gives the default, since it names no whole number.
template <class Int>
Int truncateToInt(double x, Int defaultValue) {
    if (std::isnan(x))
        return defaultValue;
    constexpr double lowest = static_cast<double>(std::numeric_limits<Int>::min());
    // 2^(bits-1) is exact as a double; everything at or above it is out of range.
    constexpr double limit = -lowest;
    if (x <= lowest)
        return std::numeric_limits<Int>::min();
    if (x >= limit)
        return std::numeric_limits<Int>::max();
    return static_cast<Int>(x);
}

}  // namespace

bool valueAsBool(const IBase* value, bool defaultValue) {
    if (const IBool* flag = cast<IBool>(value))
        return flag->getValue();
    return defaultValue;
}

int32_t valueAsInt(const IBase* value, int32_t defaultValue) {
    if (const IInt* number = cast<IInt>(value))
        return number->getValue();
    if (const IInt64* number = cast<IInt64>(value))
        return static_cast<int32_t>(static_cast<uint32_t>(number->getValue()));
    if (const IDouble* number = cast<IDouble>(value))
        return truncateToInt<int32_t>(number->getValue(), defaultValue);
    if (const IFloat* number = cast<IFloat>(value))
        return truncateToInt<int32_t>(number->getValue(), defaultValue);
    return defaultValue;
}

int64_t valueAsInt64(const IBase* value, int64_t defaultValue) {
    if (const IInt64* number = cast<IInt64>(value))
        return number->getValue();
    if (const IDouble* number = cast<IDouble>(value))
        return truncateToInt<int64_t>(number->getValue(), defaultValue);
    if (const IInt* number = cast<IInt>(value))
        return number->getValue();
    if (const IFloat* number = cast<IFloat>(value))
        return truncateToInt<int64_t>(number->getValue(), defaultValue);
    return defaultValue;
}

float valueAsFloat(const IBase* value, float defaultValue) {
    if (const IFloat* number = cast<IFloat>(value))
        return number->getValue();
    if (const IDouble* number = cast<IDouble>(value))
        return static_cast<float>(number->getValue());
    if (const IInt64* number = cast<IInt64>(value))
        return static_cast<float>(number->getValue());
    if (const IInt* number = cast<IInt>(value))
        return static_cast<float>(number->getValue());
    return defaultValue;
}

double valueAsDouble(const IBase* value, double defaultValue) {
    if (const IDouble* number = cast<IDouble>(value))
        return number->getValue();
    if (const IFloat* number = cast<IFloat>(value))
        return number->getValue();
    if (const IInt64* number = cast<IInt64>(value))
        return static_cast<double>(number->getValue());
    if (const IInt* number = cast<IInt>(value))
        return number->getValue();
    return defaultValue;
}

}  // namespace zimra
