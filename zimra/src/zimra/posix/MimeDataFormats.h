// The formats shared by both directions of the clipboard bridge: names, the URI list and object tokens.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "zimra/IBase.h"
#include "zimra/P.h"

namespace zimra::posix::mimedata {

// A list of files (RFC 2483): one percent-encoded URI per line, each ended by CR LF.
inline constexpr std::string_view kUriList = "text/uri-list";
// One URL as UTF-8 text.
inline constexpr std::string_view kText = "text/plain;charset=utf-8";
// A framework object inside this process: this prefix, then "contentType=" TYPE "&format=" NAME.
inline constexpr std::string_view kObjectPtrPrefix = "zimra.objectPtr:";
// Process id (4 bytes) and object address (8 bytes), little-endian.
inline constexpr int32_t kObjectPtrSize = 12;

// "file://" and the percent-encoded path (the host kept when it names another machine).
std::string fileUriLine(const std::string& uriText);
// The URIs of a URI list: comments and blank lines skipped, lines without a scheme left out. Never fails.
std::vector<std::string> parseUriList(std::string_view bytes);

// Offered objects are known by address only while a source adapter holds them: a token from the outside
// can never make the receiver touch an address that is not a live offered object.
void offerObject(const IBase* object);
void withdrawObject(const IBase* object);
// A new reference to the offered object at that address, or null.
P<IBase> takeOfferedObject(uint64_t address);

}  // namespace zimra::posix::mimedata
