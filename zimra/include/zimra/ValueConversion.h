// Reading the value objects of value lists as one kind of number, converting between the kinds.
#pragma once

#include <cstdint>

#include "zimra/IBase.h"

namespace zimra {

// The first interface of the object that the conversion knows decides; a null object, or one with none of
// them, gives the default. Whole numbers take floating-point values truncated toward zero; the 32-bit form
// of a 64-bit value is its low half. A flag is never read as a number, nor a number as a flag.
bool valueAsBool(const IBase* value, bool defaultValue);
int32_t valueAsInt(const IBase* value, int32_t defaultValue);
int64_t valueAsInt64(const IBase* value, int64_t defaultValue);
float valueAsFloat(const IBase* value, float defaultValue);
double valueAsDouble(const IBase* value, double defaultValue);

}  // namespace zimra
