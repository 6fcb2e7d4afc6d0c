// The bytes of a GNU message catalog (a ".mo" file) in UTF-8, the form in which wx takes a catalog.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace wxutil {

// Original text and translation pairs; the catalog's header entry (charset UTF-8) is added, the entries
// are sorted by original text, and a later duplicate of an original text is left out.
std::string buildMessageCatalogData(std::vector<std::pair<std::string, std::string>> entries);

}  // namespace wxutil
