// Paths, "file" URIs and special folders of the application services.
#include "klndsk/PathHelpers.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <vector>

#include "klndsk/TextConversion.h"
#include "zimra/Create.h"
#include "zimra/posix/CKnownFolders.h"

namespace klndsk {

namespace path_helpers {

// The length of a URI scheme and its ":" at the start of the text, or 0.
size_t schemeLength(const std::u16string& text) {
    if (text.empty() || !std::isalpha(text[0] < 0x80 ? static_cast<int>(text[0]) : 0))
        return 0;
    for (size_t i = 1; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == u':')
            return i + 1;
        const bool schemeChar = c < 0x80 && (std::isalnum(static_cast<int>(c)) || c == u'+' || c == u'-' || c == u'.');
        if (!schemeChar)
            return 0;
    }
    return 0;
}

bool startsWithNoCase(const std::u16string& text, const char* prefix) {
    size_t i = 0;
    for (; prefix[i]; ++i) {
        if (i >= text.size() || text[i] >= 0x80 ||
            std::tolower(static_cast<int>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    }
    return true;
}

// "." and ".." resolved by their text; an absolute path never climbs above "/".
std::u16string normalize(const std::u16string& path) {
    const bool trailing = !path.empty() && path.back() == u'/';
    std::vector<std::u16string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        const size_t end = path.find(u'/', start);
        const std::u16string part = path.substr(start, end == std::u16string::npos ? std::u16string::npos : end - start);
        if (part == u"..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != u".") {
            parts.push_back(part);
        }
        if (end == std::u16string::npos)
            break;
        start = end + 1;
    }
    std::u16string out;
    for (const std::u16string& part : parts)
        out += u"/" + part;
    if (out.empty())
        return u"/";
    if (trailing)
        out += u'/';
    return out;
}

std::string folderOf(int32_t folder) {
    using zimra::posix::CKnownFolders;
    switch (folder) {
        case 0x00:
        case 0x10:
            return CKnownFolders::userFolder("DESKTOP");
        case 0x05:
            return CKnownFolders::userFolder("DOCUMENTS");
        case 0x0D:
            return CKnownFolders::userFolder("MUSIC");
        case 0x0E:
            return CKnownFolders::userFolder("VIDEOS");
        case 0x27:
            return CKnownFolders::userFolder("PICTURES");
        case 0x1A:
            return CKnownFolders::baseFolder("XDG_CONFIG_HOME", ".config");
        case 0x1C:
            return CKnownFolders::baseFolder("XDG_DATA_HOME", ".local/share");
        case 0x28:
            return CKnownFolders::home();
        default:
            return std::string();
    }
}

}  // namespace path_helpers

bool IsFileSystemPath(const std::u16string& text) {
    if (path_helpers::startsWithNoCase(text, "file:"))
        return true;
    return path_helpers::schemeLength(text) == 0;
}

std::u16string MakeFullPath(const std::u16string& text) {
    if (path_helpers::schemeLength(text) > 0)
        return text;
    if (!text.empty() && text[0] == u'/')
        return path_helpers::normalize(text);
    std::vector<char> buffer(8193);
    if (!::getcwd(buffer.data(), buffer.size()))
        return std::u16string();
    return path_helpers::normalize(Utf8ToWide(buffer.data()) + u"/" + text);
}

std::u16string GetVolumeRootPath(const std::u16string& path) {
    std::string current = WideToUtf8(MakeFullPath(path));
    struct stat info {};
    // The nearest existing folder on the way up holds the path.
    while (current.size() > 1 && ::stat(current.c_str(), &info) != 0)
        current = current.substr(0, current.find_last_of('/', current.size() - 2) + 1);
    if (::stat(current.c_str(), &info) != 0)
        return u"/";
    while (current.size() > 1) {
        std::string trimmed = current;
        while (trimmed.size() > 1 && trimmed.back() == '/')
            trimmed.pop_back();
        const std::string parent = trimmed.substr(0, trimmed.find_last_of('/') + 1);
        struct stat above {};
        if (parent.empty() || ::stat(parent.c_str(), &above) != 0 || above.st_dev != info.st_dev)
            break;
        current = parent;
    }
    if (current.back() != '/')
        current += '/';
    return Utf8ToWide(current);
}

std::u16string PathToFileUri(const std::u16string& path) {
    if (path.size() <= 1 || path[0] != u'/')
        return path;
    return u"file://" + path;
}

std::u16string FileUriToPath(const std::u16string& text) {
    if (!path_helpers::startsWithNoCase(text, "file:/"))
        return text;
    std::u16string rest = text.substr(5);
    if (rest.rfind(u"//", 0) != 0)
        return rest;
    rest = rest.substr(2);
    const size_t slash = rest.find(u'/');
    const std::u16string host = rest.substr(0, slash);
    const std::u16string path = slash == std::u16string::npos ? u"/" : rest.substr(slash);
    if (host.empty() || host == u"localhost")
        return path;
    return u"//" + host + path;
}

std::string FileUriToPathA(const std::string& text) { return WideToUtf8(FileUriToPath(Utf8ToWide(text))); }

std::u16string PathFromIdList(const zimra::posix::CItemIDList& items) {
    std::u16string path;
    for (const std::string& item : items.getItems())
        path += u"/" + Utf8ToWide(item);
    return path;
}

std::u16string GetSpecialFolderPath(int32_t folder, bool strip) {
    std::u16string path = Utf8ToWide(path_helpers::folderOf(folder));
    if (strip)
        path = StripTrailingSeparator(path);
    return path;
}

zimra::P<zimra::posix::CItemIDList> GetSpecialFolderIdList(int32_t folder) {
    const std::string path = path_helpers::folderOf(folder);
    if (path.empty())
        return nullptr;
    std::vector<std::string> items;
    size_t start = 1;
    while (start < path.size()) {
        const size_t end = path.find('/', start);
        if (end > start)
            items.push_back(path.substr(start, end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return zimra::create<zimra::posix::CItemIDList>(items);
}

std::u16string StripTrailingSeparator(const std::u16string& path) {
    if (!path.empty() && path.back() == u'/')
        return path.substr(0, path.size() - 1);
    return path;
}

void SplitPathAtLastSeparator(const std::u16string& path, std::u16string& folder, std::u16string& name) {
    const size_t slash = path.rfind(u'/');
    if (slash == std::u16string::npos) {
        folder.clear();
        name = path;
        return;
    }
    folder = path.substr(0, slash + 1);
    name = path.substr(slash + 1);
}

std::u16string GetFileNameExtension(const std::u16string& path) {
    const size_t slash = path.rfind(u'/');
    const std::u16string name = slash == std::u16string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind(u'.');
    return dot == std::u16string::npos ? std::u16string() : name.substr(dot);
}

std::u16string GetExtensionOfPath(const std::u16string& path) {
    const size_t dot = path.rfind(u'.');
    return dot == std::u16string::npos ? std::u16string() : path.substr(dot);
}

}  // namespace klndsk
