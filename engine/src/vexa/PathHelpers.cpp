// Path, URI and locale helpers of the engine-interface layer.
#include "vexa/PathHelpers.h"

#include <cstdlib>
#include <cstring>

namespace vexa {

namespace pathhelpers {
bool isSeparator(char16_t c) { return c == u'/' || c == u'\\'; }

bool staysInUri(unsigned char c, bool inPath) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    if (c == '-' || c == '.' || c == '_')
        return true;
    return inPath && (c == '/' || c == ':' || c == '?');
}

void escapeInto(std::string& out, std::string_view part, bool inPath) {
    static const char kHex[] = "0123456789abcdef";
    for (char ch : part) {
        unsigned char c = static_cast<unsigned char>(ch);
        if (inPath && c == '\\')
            c = '/';
        if (staysInUri(c, inPath)) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 15]);
        }
    }
}

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::string lowerAscii(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}
}  // namespace pathhelpers

PathParts splitPath(std::u16string_view path) {
    PathParts parts;
    if (path.size() >= 2 && path[1] == u':') {
        parts.drive = std::u16string(path.substr(0, 2));
        path.remove_prefix(2);
    }
    std::size_t folderEnd = 0;
    for (std::size_t i = 0; i < path.size(); ++i)
        if (pathhelpers::isSeparator(path[i]))
            folderEnd = i + 1;
    parts.folder = std::u16string(path.substr(0, folderEnd));
    std::u16string_view rest = path.substr(folderEnd);
    const std::size_t dot = rest.rfind(u'.');
    if (dot == std::u16string_view::npos) {
        parts.name = std::u16string(rest);
    } else {
        parts.name = std::u16string(rest.substr(0, dot));
        parts.extension = std::u16string(rest.substr(dot));
    }
    return parts;
}

std::u16string GetPathExtension(std::u16string_view path) { return splitPath(path).extension; }

std::string composeUri(std::string_view scheme, std::string_view user, std::string_view password,
                       std::string_view host, std::string_view port, std::string_view path) {
    std::string out;
    pathhelpers::escapeInto(out, scheme, false);
    out += "://";
    if (!user.empty()) {
        pathhelpers::escapeInto(out, user, false);
        if (!password.empty()) {
            out.push_back(':');
            pathhelpers::escapeInto(out, password, false);
        }
        out.push_back('@');
    }
    pathhelpers::escapeInto(out, host, false);
    if (!port.empty()) {
        out.push_back(':');
        pathhelpers::escapeInto(out, port, false);
    }
    out.push_back('/');
    pathhelpers::escapeInto(out, path, true);
    return out;
}

std::string fileUriOfPath(std::string_view path) {
    // "//host/share/..." names a host, as a UNC path does.
    if (path.size() > 2 && path.substr(0, 2) == "//" && path[2] != '/') {
        const std::size_t slash = path.find('/', 2);
        if (slash != std::string_view::npos)
            return composeUri("file", {}, {}, path.substr(2, slash - 2), {}, path.substr(slash + 1));
    }
    while (!path.empty() && path.front() == '/')
        path.remove_prefix(1);
    return composeUri("file", {}, {}, {}, {}, path);
}

std::string pathOfFileUri(std::string_view uri) {
    constexpr std::string_view kScheme = "file://";
    if (uri.size() < kScheme.size() || pathhelpers::lowerAscii(std::string(uri.substr(0, kScheme.size()))) != kScheme)
        return {};
    uri.remove_prefix(kScheme.size());
    const std::size_t slash = uri.find('/');
    if (slash == std::string_view::npos)
        return {};
    const std::string host = pathhelpers::lowerAscii(std::string(uri.substr(0, slash)));
    if (!host.empty() && host != "localhost")
        return {};
    uri.remove_prefix(slash);
    std::string path;
    for (std::size_t i = 0; i < uri.size(); ++i) {
        if (uri[i] == '%' && i + 2 < uri.size()) {
            const int hi = pathhelpers::hexValue(uri[i + 1]);
            const int lo = pathhelpers::hexValue(uri[i + 2]);
            if (hi >= 0 && lo >= 0) {
                const char c = static_cast<char>(hi * 16 + lo);
                if (c == 0)
                    return {};
                path.push_back(c);
                i += 2;
                continue;
            }
        }
        path.push_back(uri[i]);
    }
    return path;
}

std::string localeName() {
    const char* value = nullptr;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        value = std::getenv(name);
        if (value && *value)
            break;
        value = nullptr;
    }
    if (!value)
        return {};
    std::string text = value;
    // "en_US.UTF-8@euro": language, country, code set, modifier.
    text = text.substr(0, text.find_first_of(".@"));
    if (text == "C" || text == "POSIX")
        return {};
    const std::size_t underscore = text.find('_');
    std::string language = text.substr(0, underscore);
    std::string country = underscore == std::string::npos ? std::string() : text.substr(underscore + 1);
    if (language.size() > 31)
        language.resize(31);
    // A country is taken only as a two-letter code.
    if (country.size() != 2)
        country.clear();
    language = pathhelpers::lowerAscii(language);
    country = pathhelpers::lowerAscii(country);
    return country.empty() ? language : language + "-" + country;
}

}  // namespace vexa
