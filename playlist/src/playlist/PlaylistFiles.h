// Bytes, texts and numbers as the playlist and CUE formats read and write them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "zimra/IURI.h"
#include "zimra/String.h"

namespace playlist::files {

std::string utf8(const zimra::String& text);
// Outside bytes as a String: sequences that are not UTF-8 become U+FFFD.
zimra::String text(std::string_view utf8);
std::string validUtf8(std::string_view bytes);

// Files larger than this are refused: no playlist or sheet comes near it.
constexpr std::int64_t kLargestFile = 256 * 1024 * 1024;

// The whole file through the framework's stream manager.
std::string readBytes(const zimra::IURI& uri);
// The text as UTF-8: a byte-order mark decides; without one, the Windows-1252 code page or UTF-8
// (invalid sequences become U+FFFD).
std::string decodeText(const std::string& bytes, bool codePage);
// Lines split at line feeds with every carriage return dropped; a last line without a line feed counts.
std::vector<std::string> splitLines(std::string_view text);
// The code-page bytes of a UTF-8 text; false when some character has no place in the code page.
bool toCodePage(const std::string& utf8Text, std::string& out);

// Replaces the target's contents with the bytes as one step: a local file is written to a temporary file
// beside it and renamed over it, so a failed write leaves the old file as it was.
void replaceFile(const zimra::IURI& target, const std::string& bytes);

// A text that must stay on one line: every control character becomes a blank.
std::string oneLine(std::string text);
bool hasLineBreak(std::string_view text);
// Rounded to the nearest whole number, halves away from zero, clamped to the 64-bit range.
std::int64_t roundWhole(double value);
std::string wholeText(std::int64_t value);
// The whole text read as a decimal number (C locale); the fallback when it is not one.
double parseNumber(std::string_view text, double fallback);
bool startsWith(std::string_view text, std::string_view prefix);

}  // namespace playlist::files

namespace playlist::files {
// The location's file name without its extension: the title of an entry that has none.
std::string fallbackTitle(const zimra::IURI& location);
}  // namespace playlist::files
