// Floating-point numbers to and from text, the same in every process locale.
#pragma once

#include "zimra/String.h"

namespace zimra {

// The shortest text that reads back as exactly the same double, with '.' as the decimal point and an
// exponent where that is shorter: 0.1, 100, 1234567, 1e+08, 5e-324, -0. Infinities and not-a-number
// give "inf", "-inf" and "nan".
String fromDouble(double value);

// The whole text must be one number: an optional sign, digits with an optional decimal point, and an
// optional exponent (E, e, D or d, an optional sign, digits). Both '.' and the process locale's decimal
// point are accepted. Leading or trailing blanks, or no digit at all, raise CParseError
// "Error parsing floating point value.". Values beyond the double range give an infinity, values below
// it zero.
double parseDouble(const String& text);
// The same, but any framework exception gives the default.
double parseDouble(const String& text, double defaultValue);

// False for an empty text; otherwise whether every character is a decimal digit.
bool isAllDigits(const String& text);

// The nearest whole number, halves rounded up: floor(x + 0.5).
double roundHalfUp(double value);

}  // namespace zimra
