// Shell item ID lists: a shell item named by its path components, written and read as a "shellid" URI.
#pragma once

#include <string>
#include <vector>

#include "zimra/CObject.h"
#include "zimra/IURI.h"
#include "zimra/P.h"

namespace zimra::posix {

// The empty list is the desktop. A list whose first item is "/" names the item of the file system
// below the root reached by the following items (each a file name in its bytes); a list that starts
// with any other item names nothing that has a path.
//
// The "shellid" URI writes each item as "/" and its bytes in lower-case hexadecimal; the desktop is
// "shellid:/". A URI made for a folder ends with "/".
class CItemIDList : public CObject {
public:
    // The most bytes one item holds: the shell's layout counts an item's bytes and the 2-byte count in 16
    // bits.
    static constexpr size_t kLargestItem = 65533;

    CItemIDList() = default;
    // CInvalidArgError for an item longer than kLargestItem.
    explicit CItemIDList(std::vector<std::string> items);

    // CURITypeNotSupportedError for another scheme; CURIFormatError for a path that does not begin with
    // "/", an authority, an empty item, an item that is not hexadecimal text or one longer than
    // kLargestItem.
    static P<CItemIDList> parseURI(const IURI& uri);
    // The URI's "file" form: a "file" URI itself; for a "shellid" URI the "file" URI of its path (the
    // desktop's is the user's desktop folder), with a trailing "/" when the URI names a folder or the
    // desktop. CURITypeNotSupportedError for any other scheme; CError "The ITEMIDLIST does not refer to a
    // path." for a list without path.
    static P<IURI> fromURI(const IURI& uri);

    P<IURI> toURI(bool folder) const;
    // Null for the desktop.
    P<CItemIDList> getParent() const;
    // False on the empty list.
    bool removeLast();
    // CInvalidArgError for an item longer than kLargestItem.
    void append(const std::string& item);

    bool isDesktop() const { return items.empty(); }
    const std::vector<std::string>& getItems() const { return items; }

private:
    std::vector<std::string> items;
};

}  // namespace zimra::posix
