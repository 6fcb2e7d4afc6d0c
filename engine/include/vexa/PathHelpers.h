// Path, URI and locale helpers of the engine-interface layer.
#pragma once

#include <string>
#include <string_view>

namespace vexa {

// A path split into its folder (up to and including the last "/" or "\"), name and extension (from
// the last "." after the folder); the drive is the first two characters when the second is ":".
struct PathParts {
    std::u16string drive;
    std::u16string folder;
    std::u16string name;
    std::u16string extension;
};
PathParts splitPath(std::u16string_view path);
// The extension with its point, "" when there is none.
std::u16string GetPathExtension(std::u16string_view path);

// Builds "scheme://[user[:password]@]host[:port]/path" with every part escaped: letters, digits,
// "-", "." and "_" stay, in the path also "/", ":" and "?"; "\" becomes "/"; any other byte is
// written as "%" and two lower-case hexadecimal digits. Empty parts are left out.
std::string composeUri(std::string_view scheme, std::string_view user, std::string_view password,
                       std::string_view host, std::string_view port, std::string_view path);
// The "file:" URI of a local path ("/home/a b/" gives "file:///home/a%20b/").
std::string fileUriOfPath(std::string_view path);
// The local path of a "file:" URI with its escapes undone; empty for other URIs or a host other
// than none or "localhost", and for escapes that decode to a zero byte.
std::string pathOfFileUri(std::string_view uri);

// The user's locale as "language-country" in lower case ("en-us"), from the C library's locale
// settings (LC_ALL, LC_MESSAGES, LANG); only the language when there is no country.
std::string localeName();

}  // namespace vexa
