// Local POSIX paths and "file" URIs, and the texts of the local file system's errors.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "zimra/IURI.h"
#include "zimra/P.h"
#include "zimra/String.h"

namespace zimra::posix::localpaths {

// The path the path service gives for a "file" URI or a URI without scheme; nothing for any other URI or
// an empty path. A trailing "/" is kept.
std::optional<std::string> pathOf(const IURI& uri);
// The path service's "file" URI of an absolute path, with a trailing "/" when folder is set.
P<IURI> uriOf(const std::string& path, bool folder);
// The path without its trailing "/" characters; "/" stays.
std::string withoutTrailingSlashes(const std::string& path);

// What the system tells of a file or folder; times in microseconds since 1900-01-01 00:00:00 UTC, -1 when
// the system does not know them.
struct ItemInfo {
    bool folder = false;
    int64_t size = 0;
    int64_t accessTime = -1;
    int64_t writeTime = -1;
    int64_t creationTime = -1;
};
// The item at path (relative to the folder descriptor, AT_FDCWD for the current folder), following links; a
// link whose target is missing is described itself. 0 or the errno value.
int describe(int folder, const std::string& path, ItemInfo& info);
int64_t microsOf(int64_t seconds, int64_t nanoseconds);

// The system's text for an errno value.
String errorText(int error);
// The localised text with every "%NAME%" of the pairs replaced.
String message(const char* key, const char16_t* defaultText, const char* placeholder1, const String& value1,
               const char* placeholder2 = nullptr, const String& value2 = String(),
               const char* placeholder3 = nullptr, const String& value3 = String());
// Raises the error that fits the errno value, with the message and the URI: CFileNotFoundError for a
// missing item, CFileAccessDeniedError for missing rights, CFileError otherwise.
[[noreturn]] void raise(int error, const String& text, const IURI* uri);

}  // namespace zimra::posix::localpaths
