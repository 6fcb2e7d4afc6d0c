// Moving texts between the program's string types, cleaning them for file names and XML, escaping them
// for the session report, and comparing them as the user's locale sorts.
#pragma once

#include <string>

#include "zimra/IURI.h"
#include "zimra/P.h"
#include "zimra/String.h"

namespace klndsk {

zimra::String StringFromCString(const std::u16string& text);
std::u16string CStringFromString(const zimra::String& text);
// The local path of a URI (through the framework's path service); the text of a URI that has none.
std::u16string CStringFromUri(const zimra::P<zimra::IURI>& uri);
// Whole texts between UTF-8 and UTF-16; what cannot be converted is left out.
std::u16string Utf8ToWide(const std::string& text);
std::string WideToUtf8(const std::u16string& text);
// first + ", " + second, leaving out the separator where a side is empty.
std::u16string JoinWithComma(const std::u16string& first, const std::u16string& second);

// Drops control characters and * \ : ; ? / < > | and the double quote.
std::u16string RemoveInvalidFileNameChars(const std::u16string& text);
// Every byte sequence that is no valid UTF-8 or encodes a character XML 1.0 does not allow is replaced by
// the replacement byte (the sequence's first byte becomes it, the rest goes), or removed when the
// replacement is 0. `changed`, when given, tells whether anything was replaced.
std::string SanitizeUtf8ForXml(const std::string& text, bool* changed = nullptr, char replacement = '?');
// A surrogate without its partner is dropped; pairs are kept.
std::u16string RemoveUnpairedSurrogates(const std::u16string& text);
// ASCII letters and digits, the blank and ! ' ( ) * - . / : _ ~ stay; every other UTF-16 unit up to U+00FF
// becomes "%" and two upper-case hexadecimal digits, every unit above it "%u" and four, so that the form
// is pure ASCII and can be read back unambiguously.
std::u16string EscapeUriText(const std::u16string& text);

// -1, 0 or 1 as the user's locale sorts the texts, ignoring case unless caseSensitive; 0 when the locale
// cannot compare them.
int CompareStringsLocale(const std::u16string& first, const std::u16string& second, bool caseSensitive);

}  // namespace klndsk
