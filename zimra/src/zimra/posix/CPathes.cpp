// The path service of this platform: "file" URIs of POSIX paths and the environment in $NAME form.
#include "zimra/posix/CPathes.h"

#include <sys/stat.h>

#include <cstdlib>
#include <string_view>

#include "zimra/CError.h"
#include "zimra/CURI.h"
#include "zimra/Create.h"
#include "zimra/MessageText.h"

namespace zimra {

template <>
P<IPathes>& createSingleton<IPathes>(P<IPathes>& out) {
    out = create<posix::CPathes>();
    return out;
}

namespace posix {

namespace {

// What a path may carry unescaped in a URI. A relative reference escapes ":" as well, so that its first
// segment can never read as a scheme.
constexpr char16_t kAbsolutePathAllowed[] = u"/!$&'()*+,;=@:";
constexpr char16_t kRelativePathAllowed[] = u"/!$&'()*+,;=@";

bool isNameStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool isNameChar(char c) {
    return isNameStart(c) || (c >= '0' && c <= '9');
}

// The length of the variable name at text[from], 0 when there is none.
size_t nameLength(std::string_view text, size_t from) {
    if (from >= text.size() || !isNameStart(text[from]))
        return 0;
    size_t end = from + 1;
    while (end < text.size() && isNameChar(text[end]))
        ++end;
    return end - from;
}

const char* valueOf(std::string_view name) {
    return std::getenv(std::string(name).c_str());
}

bool isHostOfThisMachine(const IURI& uri) {
    if (!uri.hasHost())
        return true;
    const String host = uri.getHost();
    return host->isEmpty() || host->equalsNoCase("localhost", 0, -1);
}

}  // namespace

bool CPathes::isLocal(const IURI& uri) {
    return uri.isScheme("file");
}

std::optional<std::string> CPathes::localPathOf(const IURI& uri) {
    if (uri.isEmpty())
        return std::nullopt;
    if (uri.hasScheme()) {
        if (!uri.isScheme("file") || !uri.isHierarchical() || !isHostOfThisMachine(uri))
            return std::nullopt;
    }
    const String rawPath = uri.getRawPath();
    // The URI keeps an escaped NUL escaped in its decoded path; such a path names no file here, and
    // reading the escape literally would name a different one.
    if (!rawPath->isNull() && !rawPath->find("%00", 0).isEnd())
        return std::nullopt;
    const String decoded = uri.getPath();
    std::string path = decoded->isNull() ? std::string() : detail::utf8Of(decoded);
    if (path.find('\0') != std::string::npos)
        return std::nullopt;
    if (uri.hasScheme() && (path.empty() || path[0] != '/'))
        return std::nullopt;
    return path;
}

P<CURI> CPathes::uriOfPath(const std::string& path) {
    if (path.empty())
        return create<CURI>();
    const String text = fromUTF8(path);
    if (path[0] != '/')
        return create<CURI>(escape(text, kRelativePathAllowed));
    // "//x" is "/x" to the kernel; a URI would read the first segment as a host.
    size_t slashes = path.find_first_not_of('/');
    const std::string single = slashes == std::string::npos ? std::string("/") : path.substr(slashes - 1);
    return create<CURI>(String("file://") + escape(fromUTF8(single), kAbsolutePathAllowed));
}

String CPathes::uriToPath(const IURI& uri, bool allowNonFile) {
    if (uri.isEmpty())
        return String("");
    const std::optional<std::string> path = localPathOf(uri);
    if (path)
        return fromUTF8(*path);
    return allowNonFile ? uri.toString() : String();
}

P<IURI> CPathes::pathToURI(const String& path) {
    return uriOfPath(path->isNull() ? std::string() : detail::utf8Of(path));
}

bool CPathes::isRelativePath(const String& path) {
    return path->isNull() || path->isEmpty() || path->charAt(0) != '/';
}

String CPathes::getPathSeparator() {
    return String("/");
}

bool CPathes::exists(const IURI& uri) {
    if (!isLocal(uri))
        return false;
    const std::optional<std::string> path = localPathOf(uri);
    struct stat info {};
    return path && !path->empty() && ::stat(path->c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

bool CPathes::checkFileName(const String& name, String& badCharacters) {
    static constexpr char16_t kForbidden[] = u"\"*/:<>?\\|";
    bool valid = true;
    const int32_t length = name->getLength();
    for (int32_t i = 0; i < length; ++i) {
        const uint32_t c = name->charAt(i);
        if (c > 0x7F || std::u16string_view(kForbidden).find(static_cast<char16_t>(c)) == std::u16string_view::npos)
            continue;
        valid = false;
        if (!badCharacters->isEmpty())
            badCharacters += ", ";
        const char16_t one[2] = {static_cast<char16_t>(c), 0};
        badCharacters = badCharacters + one;
    }
    return valid;
}

bool CPathes::isInside(const IURI& uri, const IURI& folder) {
    if (uri.isRelative() || folder.isRelative())
        return false;
    if (!uri.getScheme()->equals(*folder.getScheme(), 0, -1))
        return false;
    // The raw path stops before the query, so the queries take no part. Names of local files differ by
    // case on this platform; other schemes (devices, archives) keep the case-blind comparison.
    const String path = uri.getRawPath();
    const String folderPath = folder.getRawPath();
    if (path->isNull() || folderPath->isNull())
        return false;
    const bool caseBlind = !isLocal(folder);
    if (folder.isFolderPath())
        return caseBlind ? path->matchesAtNoCase(*folderPath, 0) : path->matchesAt(*folderPath, 0);
    return caseBlind ? path->equalsNoCase(*folderPath, 0, -1) : path->equals(*folderPath, 0, -1);
}

std::string CPathes::expand(const std::string& text) {
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '$' && i + 1 < text.size() && text[i + 1] == '{') {
            const size_t length = nameLength(text, i + 2);
            if (length > 0 && i + 2 + length < text.size() && text[i + 2 + length] == '}') {
                if (const char* value = valueOf(std::string_view(text).substr(i + 2, length))) {
                    out += value;
                    i += length + 3;
                    continue;
                }
            }
        } else if (c == '$') {
            const size_t length = nameLength(text, i + 1);
            if (length > 0) {
                if (const char* value = valueOf(std::string_view(text).substr(i + 1, length))) {
                    out += value;
                    i += length + 1;
                    continue;
                }
            }
        } else if (c == '%') {
            const size_t length = nameLength(text, i + 1);
            if (length > 0 && i + 1 + length < text.size() && text[i + 1 + length] == '%') {
                if (const char* value = valueOf(std::string_view(text).substr(i + 1, length))) {
                    out += value;
                    i += length + 2;
                    continue;
                }
            }
        }
        out += c;
        ++i;
    }
    return out;
}

std::string CPathes::unexpand(const std::string& text) {
    static const char* const kNames[] = {"XDG_CONFIG_HOME", "XDG_DATA_HOME",   "XDG_CACHE_HOME",
                                         "XDG_STATE_HOME",  "XDG_RUNTIME_DIR", "HOME"};
    const char* bestName = nullptr;
    size_t bestLength = 0;
    for (const char* name : kNames) {
        const char* raw = std::getenv(name);
        if (!raw || raw[0] != '/')
            continue;
        std::string value(raw);
        while (value.size() > 1 && value.back() == '/')
            value.pop_back();
        if (value == "/")
            continue;
        const bool matches = text.compare(0, value.size(), value) == 0 &&
                             (text.size() == value.size() || text[value.size()] == '/');
        if (matches && value.size() > bestLength) {
            bestName = name;
            bestLength = value.size();
        }
    }
    if (!bestName)
        return text;
    return std::string("${") + bestName + "}" + text.substr(bestLength);
}

String CPathes::expandEnvironmentStrings(const String& text) {
    const std::string result = expand(detail::utf8Of(text));
    if (fromUTF8(result)->getLength() > static_cast<int32_t>(kMaxExpandedLength))
        throw CError(String("error expanding environmental string"), String(""));
    return fromUTF8(result);
}

String CPathes::unexpandEnvironmentStrings(const String& text) {
    if (text->getLength() > static_cast<int32_t>(kMaxExpandedLength))
        throw CError(String("error unexpanding environmental string"), String(""));
    return fromUTF8(unexpand(detail::utf8Of(text)));
}

}  // namespace posix
}  // namespace zimra
