// Moving text between String and the outside world: raw buffers, required encodings, std strings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "zimra/String.h"

namespace zimra {

// A String from raw data, copied into a new storage of the named encoding. A length of -1 means
// up to the zero unit; null data gives the encoding's shared null string.
String fromCodePage(const char* data, int32_t byteLength = -1);
String fromLatin1(const char* data, int32_t byteLength = -1);
String fromUTF8(const char* data, int32_t byteLength = -1);
// A new, non-null UTF-8 String over the bytes (std::length_error beyond 32-bit lengths).
String fromUTF8(std::string_view utf8);
String fromUTF16(const void* data, int32_t byteLength = -1);
String fromWChar(const char16_t* data, int32_t units = -1);
String fromUTF32(const char32_t* data, int32_t units = -1);
// A zero-terminated UTF-16 storage of its own (never a null string), ending at the first zero
// character of the text.
String wideFromUTF8(const char* data, int32_t byteLength);
String wideFromUTF16(const void* data, int32_t byteLength);

// Taking over a new[]-allocated buffer, which the string frees; or wrapping the caller's buffer,
// which must outlive the string. units is a real count: a negative one is refused.
String adoptCodePage(char* text);
String adoptWChar(char16_t* text);
String adoptUTF8(char* text, int32_t byteLength = -1);
String wrapWChar(const char16_t* text, int32_t units);

// The text in storage of the required encoding: the string itself when it already has that
// encoding (and, without "Encoded", a terminator), else a converted copy. Characters the target
// cannot store are left out (Latin-1 writes '?'). A null string gives the target's null string.
String toWChar(const String& text);
String toWCharEncoded(const String& text);
String toCodePage(const String& text);
String toCodePageEncoded(const String& text);
String toUTF8(const String& text);
String toUTF8Encoded(const String& text);
String toUTF16(const String& text);
String toUTF16Encoded(const String& text);
String toLatin1(const String& text);
String toLatin1Encoded(const String& text);
String toUTF32(const String& text);

// UTF-16 and UTF-8 outside String, each up to the text's first zero unit. Invalid input units are
// skipped.
std::string toUtf8StdString(std::u16string text);
// A text's UTF-8 bytes whatever its encoding; a null text gives an empty string.
std::string toUtf8Text(const String& text);
std::u16string toWideStdString(std::string text);
// new[]-allocated, zero-terminated results; outLength (when given) receives the byte count
// without the zero. A byte length of -1 means up to the zero unit.
char* newUtf8Array(const char16_t* text, int32_t byteLength = -1, int32_t* outLength = nullptr);
char16_t* newUtf16Array(const char* utf8, int32_t byteLength = -1, int32_t* outLength = nullptr);

// printf into dest in the "C" locale (the decimal separator is a point), truncated to fit and
// always zero-terminated; the number of characters written, -1 when the output was truncated.
int formatInCLocale(char* dest, size_t size, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

}  // namespace zimra
