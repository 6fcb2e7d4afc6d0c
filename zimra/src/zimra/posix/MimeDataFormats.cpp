// The formats shared by both directions of the clipboard bridge: names, the URI list and object tokens.
#include "MimeDataFormats.h"

#include <map>
#include <mutex>

#include "zimra/MessageText.h"
#include "zimra/CURI.h"
#include "zimra/Create.h"

namespace zimra::posix::mimedata {

namespace {

bool isPlainPathByte(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~' || c == '/';
}

std::mutex& offeredMutex() {
    static std::mutex mutex;
    return mutex;
}

// Address -> number of adapters offering it.
std::map<uint64_t, int32_t>& offered() {
    static std::map<uint64_t, int32_t> objects;
    return objects;
}

// RFC 3986: ALPHA *( ALPHA / DIGIT / "+" / "-" / "." ) ":"
bool startsWithScheme(std::string_view line) {
    const auto isAlpha = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    if (line.empty() || !isAlpha(line[0]))
        return false;
    for (size_t i = 1; i < line.size(); ++i) {
        const char c = line[i];
        if (c == ':')
            return true;
        if (!isAlpha(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.')
            return false;
    }
    return false;
}

}  // namespace

std::string fileUriLine(const std::string& uriText) {
    P<CURI> uri = create<CURI>(fromUTF8(uriText));
    const std::string path = detail::utf8Of(uri->getPath());
    std::string line = "file://";
    if (uri->hasHost()) {
        const std::string host = detail::utf8Of(uri->getHost());
        if (host != "localhost")
            line += host;
    }
    if (path.empty() || path[0] != '/')
        line += '/';
    static const char kHex[] = "0123456789ABCDEF";
    for (unsigned char c : path) {
        if (isPlainPathByte(c)) {
            line += static_cast<char>(c);
        } else {
            line += '%';
            line += kHex[c >> 4];
            line += kHex[c & 15];
        }
    }
    return line;
}

std::vector<std::string> parseUriList(std::string_view bytes) {
    std::vector<std::string> uris;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        if (end == std::string_view::npos)
            end = bytes.size();
        std::string_view line = bytes.substr(start, end - start);
        start = end + 1;
        // Senders differ in their line ends and trailing blanks; the list's own syntax has no blanks.
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t' || line.back() == '\0'))
            line.remove_suffix(1);
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1);
        if (line.empty() || line.front() == '#' || !startsWithScheme(line))
            continue;
        P<CURI> uri = create<CURI>(fromUTF8(line));
        uris.push_back(detail::utf8Of(uri->toString()));
    }
    return uris;
}

void offerObject(const IBase* object) {
    std::lock_guard<std::mutex> lock(offeredMutex());
    ++offered()[reinterpret_cast<uint64_t>(object)];
}

void withdrawObject(const IBase* object) {
    std::lock_guard<std::mutex> lock(offeredMutex());
    auto found = offered().find(reinterpret_cast<uint64_t>(object));
    if (found != offered().end() && --found->second == 0)
        offered().erase(found);
}

P<IBase> takeOfferedObject(uint64_t address) {
    std::lock_guard<std::mutex> lock(offeredMutex());
    if (offered().count(address) == 0)
        return nullptr;
    // The offering adapter holds a reference until it withdraws the object under this same lock.
    return P<IBase>(reinterpret_cast<IBase*>(address));
}

}  // namespace zimra::posix::mimedata
