// Text helpers of the registry: names and texts travel as UTF-8 between String and the database.
#pragma once

#include <string>

#include "zimra/String.h"

namespace zimra::posix::registrytext {

std::string utf8Of(const String& text);
// An empty text gives the empty string, never the null string.
String stringOf(const std::string& utf8);
// The form names are matched by, without regard to case: every character through the simple
// lower-case mapping of the framework's Unicode table.
std::string foldOf(const std::string& utf8);

}  // namespace zimra::posix::registrytext
