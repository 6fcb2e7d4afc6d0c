// The fixed table of file extensions and their MIME types.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace zimra {

// Keys and values are code-page byte strings; extensions carry their leading dot and are stored in lower
// case. Built complete by the constructor and only read afterwards, so a built table may be read from any
// number of threads; keep one as a local or share one instance.
class CMimeTypeTable {
public:
    CMimeTypeTable();

    // The MIME type of an extension in any case ('.MP3' gives "audio/mpeg"); empty when the table holds
    // none. When the list names an extension twice, its later MIME type is the one found.
    std::string getMimeType(std::string_view extension) const;
    // Every extension the list pairs with the MIME type, in list order; empty for an unknown type.
    const std::vector<std::string>& getExtensions(std::string_view mimeType) const;

private:
    std::map<std::string, std::vector<std::string>, std::less<>> extensionsByType;
    std::map<std::string, std::string, std::less<>> typeByExtension;
};

}  // namespace zimra
