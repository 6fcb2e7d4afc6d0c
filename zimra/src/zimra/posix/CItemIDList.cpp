// Shell item ID lists: a shell item named by its path components, written and read as a "shellid" URI.
#include "zimra/posix/CItemIDList.h"

#include "zimra/CMemoryBlock.h"
#include "zimra/CParseError.h"
#include "zimra/CURI.h"
#include "zimra/CInvalidArgError.h"
#include "zimra/CURIFormatError.h"
#include "zimra/CURITypeNotSupportedError.h"
#include "zimra/Create.h"
#include "zimra/HexText.h"
#include "zimra/MessageText.h"
#include "zimra/posix/ShellItems.h"

namespace zimra::posix {

namespace itemidlist {

[[noreturn]] void badURI(const IURI& uri) { throw CURIFormatError(&uri); }

std::string bytesOfHex(const std::string& hex, const IURI& uri) {
    // An item of the shell's layout counts its bytes and the count itself in 16 bits.
    if (hex.empty() || hex.size() % 2 != 0 || hex.size() / 2 > CItemIDList::kLargestItem)
        badURI(uri);
    // Hexadecimal digits only: other bytes (parts of a character beyond ASCII above all) are no item.
    for (char c : hex) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')))
            badURI(uri);
    }
    const P<CMemoryBlock> block = create<CMemoryBlock>();
    try {
        hexToBytes(fromUTF8(hex), *block, 0);
    } catch (const CParseError&) {
        badURI(uri);
    }
    return std::string(reinterpret_cast<const char*>(block->getData()), static_cast<size_t>(block->getSize()));
}

}  // namespace itemidlist

using itemidlist::badURI;
using itemidlist::bytesOfHex;

CItemIDList::CItemIDList(std::vector<std::string> items) : items(std::move(items)) {
    for (const std::string& item : this->items) {
        if (item.size() > kLargestItem)
            throw CInvalidArgError(String("item"), String("CItemIDList"));
    }
}

P<CItemIDList> CItemIDList::parseURI(const IURI& uri) {
    if (!uri.isScheme(String("shellid")))
        throw CURITypeNotSupportedError(&uri);
    // An item list has no authority: "shellid://..." would hide items in one.
    if (uri.hasAuthority())
        badURI(uri);
    // Opaque and hierarchical texts alike: the list is everything after the scheme.
    std::string path = detail::utf8Of(uri.hasPath() ? uri.getPath() : uri.getSchemeSpecificPart());
    if (path.size() >= 2 && path.back() == '/')
        path.pop_back();
    if (path.empty() || path[0] != '/')
        badURI(uri);
    std::vector<std::string> items;
    size_t start = 1;
    while (start < path.size()) {
        const size_t end = path.find('/', start);
        const std::string part = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        items.push_back(bytesOfHex(part, uri));
        if (end == std::string::npos)
            break;
        start = end + 1;
        if (start == path.size())
            badURI(uri);
    }
    return create<CItemIDList>(std::move(items));
}

P<IURI> CItemIDList::fromURI(const IURI& uri) {
    if (uri.isScheme(String("file")))
        return P<IURI>(const_cast<IURI*>(&uri));
    if (!uri.isScheme(String("shellid")))
        throw CURITypeNotSupportedError(&uri);
    const P<CItemIDList> list = parseURI(uri);
    if (list->isDesktop())
        return idListToURI(*getSpecialFolderIDList(kFolderDesktopDirectory), true);
    return idListToURI(*list, uri.isFolderPath());
}

P<IURI> CItemIDList::toURI(bool folder) const {
    std::string text = "shellid:";
    for (const std::string& item : items) {
        text += '/';
        text += detail::utf8Of(bytesToHex(reinterpret_cast<const uint8_t*>(item.data()),
                                          static_cast<int32_t>(item.size())));
    }
    if (items.empty() || folder)
        text += '/';
    return createURI(fromUTF8(text));
}

P<CItemIDList> CItemIDList::getParent() const {
    if (items.empty())
        return nullptr;
    return create<CItemIDList>(std::vector<std::string>(items.begin(), items.end() - 1));
}

bool CItemIDList::removeLast() {
    if (items.empty())
        return false;
    items.pop_back();
    return true;
}

void CItemIDList::append(const std::string& item) {
    if (item.size() > kLargestItem)
        throw CInvalidArgError(String("item"), String("append"), this);
    items.push_back(item);
}

}  // namespace zimra::posix
