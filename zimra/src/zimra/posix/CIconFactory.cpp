// The icon factory of this system: icons of the freedesktop icon theme, picture files and embedded pixels.
#include "zimra/posix/CIconFactory.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <set>

#include "LocalPaths.h"
#include "zimra/CBase64InStream.h"
#include "zimra/CBase64OutStream.h"
#include "zimra/CError.h"
#include "zimra/CException.h"
#include "zimra/CGlobalObjFactory.h"
#include "zimra/CInvalidArgError.h"
#include "zimra/CParseError.h"
#include "zimra/CStringInStream.h"
#include "zimra/CStringOutStream.h"
#include "zimra/CURI.h"
#include "zimra/Create.h"
#include "zimra/MessageText.h"

namespace zimra {

template <>
P<IIconFactory>& createSingleton<IIconFactory>(P<IIconFactory>& out) {
    out = create<posix::CIconFactory>();
    return out;
}

P<IIconFactory> getIconFactory() {
    return get<IIconFactory>();
}

}  // namespace zimra

namespace zimra::posix {

namespace {

constexpr int32_t kSmallIconSize = 16;

bool isFile(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// A value of the theme's index file, such as Inherits.
std::string indexValue(const std::string& indexPath, const std::string& key) {
    std::ifstream file(indexPath);
    std::string line;
    while (std::getline(file, line)) {
        if (line.rfind(key + "=", 0) == 0)
            return line.substr(key.size() + 1);
    }
    return std::string();
}

void putInt32(std::vector<uint8_t>& out, int32_t value) {
    const uint32_t bits = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<uint8_t>(bits >> shift));
}

int32_t int32Of(const uint8_t* bytes) {
    return static_cast<int32_t>(static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                                static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24);
}

// Reads until n bytes or the end; the count read.
size_t readUpTo(IInStream& in, uint8_t* destination, size_t n) {
    size_t done = 0;
    while (done < n) {
        const int32_t chunk = static_cast<int32_t>(std::min<size_t>(n - done, 1 << 20));
        const int32_t got = in.read(destination + done, chunk);
        if (got <= 0)
            break;
        done += static_cast<size_t>(got);
    }
    return done;
}

}  // namespace

CIconFactory::CIconFactory() : theme("Adwaita") {
    std::string dataHome = environment("XDG_DATA_HOME");
    const std::string home = environment("HOME");
    if (dataHome.empty() || dataHome[0] != '/')
        dataHome = home + "/.local/share";
    roots.push_back(dataHome + "/icons");
    if (!home.empty())
        roots.push_back(home + "/.icons");
    std::string dataDirs = environment("XDG_DATA_DIRS");
    if (dataDirs.empty())
        dataDirs = "/usr/local/share:/usr/share";
    for (size_t start = 0; start <= dataDirs.size();) {
        size_t end = dataDirs.find(':', start);
        if (end == std::string::npos)
            end = dataDirs.size();
        const std::string folder = dataDirs.substr(start, end - start);
        if (!folder.empty() && folder[0] == '/')
            roots.push_back(folder + "/icons");
        start = end + 1;
    }
    roots.push_back("/usr/share/pixmaps");
}

CIconFactory::CIconFactory(std::vector<std::string> iconRoots, std::string themeName)
    : roots(std::move(iconRoots)), theme(std::move(themeName)) {}

std::vector<std::string> CIconFactory::themeChain() const {
    std::vector<std::string> chain;
    std::vector<std::string> pending{theme};
    // Inheritance may loop or run deep in a broken theme; a few levels are all real themes use.
    while (!pending.empty() && chain.size() < 8) {
        const std::string name = pending.front();
        pending.erase(pending.begin());
        if (name.empty() || name.find('/') != std::string::npos ||
            std::find(chain.begin(), chain.end(), name) != chain.end())
            continue;
        chain.push_back(name);
        for (const std::string& root : roots) {
            const std::string inherits = indexValue(root + "/" + name + "/index.theme", "Inherits");
            for (size_t start = 0; start < inherits.size();) {
                size_t end = inherits.find(',', start);
                if (end == std::string::npos)
                    end = inherits.size();
                pending.push_back(inherits.substr(start, end - start));
                start = end + 1;
            }
            if (!inherits.empty())
                break;
        }
    }
    if (std::find(chain.begin(), chain.end(), "hicolor") == chain.end())
        chain.push_back("hicolor");
    return chain;
}

std::string CIconFactory::findThemeIcon(const std::vector<std::string>& names, int32_t size) const {
    static const char* const kContexts[] = {"mimetypes", "places", "devices", "apps", "actions",
                                            "status",    "categories", "emblems", "legacy"};
    static const int32_t kSizes[] = {8, 16, 22, 24, 32, 48, 64, 96, 128, 256, 512};
    std::vector<int32_t> sizes(std::begin(kSizes), std::end(kSizes));
    std::stable_sort(sizes.begin(), sizes.end(),
                     [size](int32_t a, int32_t b) { return std::abs(a - size) < std::abs(b - size); });
    const std::vector<std::string> chain = themeChain();
    for (const std::string& wanted : names) {
        // A name from a URI must stay a file name inside the theme.
        if (wanted.empty() || wanted.find('/') != std::string::npos || wanted[0] == '.')
            continue;
        for (std::string name = wanted; !name.empty();) {
            for (const std::string& themeName : chain) {
                for (const std::string& root : roots) {
                    for (int32_t candidate : sizes) {
                        const std::string folder = root + "/" + themeName + "/" + std::to_string(candidate) + "x" +
                                                   std::to_string(candidate) + "/";
                        for (const char* context : kContexts) {
                            const std::string path = folder + context + "/" + name + ".png";
                            if (isFile(path))
                                return path;
                        }
                    }
                    for (const char* context : kContexts) {
                        const std::string path = root + "/" + themeName + "/scalable/" + context + "/" + name + ".svg";
                        if (isFile(path))
                            return path;
                    }
                }
            }
            for (const std::string& root : roots) {
                if (isFile(root + "/" + name + ".png"))
                    return root + "/" + name + ".png";
            }
            const size_t dash = name.rfind('-');
            name = dash == std::string::npos ? std::string() : name.substr(0, dash);
        }
    }
    return std::string();
}

std::vector<std::string> CIconFactory::mimeIconNames(const std::string& mimeType) {
    std::vector<std::string> names;
    const size_t slash = mimeType.find('/');
    if (mimeType == "inode/directory")
        names.push_back("folder");
    if (slash != std::string::npos && slash > 0 && slash + 1 < mimeType.size()) {
        std::string specific = mimeType;
        specific[slash] = '-';
        names.push_back(specific);
        names.push_back(mimeType.substr(0, slash) + "-x-generic");
    }
    names.push_back("unknown");
    return names;
}

P<CIcon> CIconFactory::decodeEmbeddedIcon(const String& text) {
    const std::string bytes = detail::utf8Of(text);
    if (bytes.find('\0') != std::string::npos)
        throw CParseError(String(u"The embedded icon's text holds a zero byte."));
    const P<CBase64InStream> in = create<CBase64InStream>(create<CStringInStream>(bytes.c_str()));
    uint8_t header[8];
    std::vector<uint8_t> pixels;
    int32_t width = 0;
    int32_t height = 0;
    try {
        if (readUpTo(*in, header, sizeof header) != sizeof header)
            throw CParseError(String(u"The embedded icon's data is cut short."));
        width = int32Of(header);
        height = int32Of(header + 4);
        if (width < 1 || height < 1 || width > kMaxEmbeddedSide || height > kMaxEmbeddedSide)
            throw CParseError(String(u"The embedded icon's width or height is out of range."));
        pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
        if (readUpTo(*in, pixels.data(), pixels.size()) != pixels.size())
            throw CParseError(String(u"The embedded icon's data is cut short."));
    } catch (const CParseError&) {
        throw;
    } catch (const CException& error) {
        throw CParseError(String(u"The embedded icon's text is no Base64 text: ") + error.getMessage());
    }
    return create<CIcon>(width, height, std::move(pixels));
}

P<IIcon> CIconFactory::getIcon(const IURI& uri, int32_t width, int32_t height) {
    if (P<IIcon> icon = tryGetIcon(uri, width, height))
        return icon;
    throw CError(String(u"Error loading icon ") + uri.toString(), String(u"Error"));
}

P<IIcon> CIconFactory::tryGetIcon(const IURI& uri, int32_t width, int32_t height) {
    const int32_t size = std::max(width, height) > 0 ? std::max(width, height) : kSmallIconSize;
    const std::string body = detail::utf8Of(uri.getSchemeSpecificPart());
    const auto themeIcon = [&](const std::vector<std::string>& names) -> P<IIcon> {
        const std::string path = findThemeIcon(names, size);
        if (path.empty())
            return nullptr;
        return create<CIcon>(localpaths::uriOf(path, false), size, size);
    };
    if (uri.isScheme(String("winsysicon"))) {
        // The index must be a number, as always; this system has no image list to take it from.
        String::parseInt(uri.getSchemeSpecificPart());
        return nullptr;
    }
    if (uri.isScheme(String("embeddedresourceicon"))) {
        try {
            return decodeEmbeddedIcon(uri.getSchemeSpecificPart());
        } catch (const CParseError&) {
            return nullptr;
        }
    }
    if (uri.isScheme(String("themeicon")))
        return themeIcon({body});
    if (uri.isScheme(String("mimeicon")))
        return themeIcon(mimeIconNames(body));
    if (uri.isScheme(String("winresicon")))
        return nullptr;
    std::optional<std::string> path;
    if (uri.isScheme(String("iconfile")))
        path = body.empty() ? std::nullopt : std::optional<std::string>(detail::utf8Of(uri.getPath()));
    else
        path = localpaths::pathOf(uri);
    if (!path || path->empty() || (*path)[0] != '/' || !isFile(*path))
        return nullptr;
    return create<CIcon>(localpaths::uriOf(*path, false), kSmallIconSize, kSmallIconSize);
}

P<IURI> CIconFactory::getStockIconUri(int32_t number) {
    static const char* const kStock[] = {
        "themeicon:unknown",                   // 0: a file of no known type
        "themeicon:text-x-generic",            // 1: a document
        "themeicon:application-x-executable",  // 2: a program
        "themeicon:folder",                    // 3
        "themeicon:folder-open",               // 4
        "themeicon:network-workgroup",         // 5: the network
    };
    constexpr int32_t kFileManager = 12;
    if (number == kFileManager)
        return createURI(String("themeicon:system-file-manager"));
    if (number >= 0 && number < static_cast<int32_t>(std::size(kStock)))
        return createURI(String(kStock[number]));
    return createURI(String(kStock[0]));
}

P<IURI> CIconFactory::makeEmbeddedIconUri(const void* pixels, int32_t stride, int32_t height) {
    const int64_t rowBytes = stride < 0 ? -static_cast<int64_t>(stride) : stride;
    if (!pixels || rowBytes < 4 || height < 1 || rowBytes / 4 > kMaxEmbeddedSide || height > kMaxEmbeddedSide)
        throw CInvalidArgError(String(u"pixels"), String(u"CIconFactory::makeEmbeddedIconUri"), this);
    const int32_t width = static_cast<int32_t>(rowBytes / 4);
    std::vector<uint8_t> header;
    putInt32(header, width);
    putInt32(header, height);
    const P<CStringOutStream> text = create<CStringOutStream>();
    {
        const P<CBase64OutStream> base64 = create<CBase64OutStream>(text);
        base64->writeFully(header.data(), static_cast<int32_t>(header.size()));
        const uint8_t* row = static_cast<const uint8_t*>(pixels);
        for (int32_t y = 0; y < height; ++y, row += stride)
            base64->writeFully(row, static_cast<int32_t>(width) * 4);
        base64->flush();
    }
    return createURI(String(u"embeddedresourceicon:") + text->getString());
}

}  // namespace zimra::posix
