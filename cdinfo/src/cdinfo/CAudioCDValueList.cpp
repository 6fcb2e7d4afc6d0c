// The text lists of a CD-information answer.
#include "cdinfo/CAudioCDValueList.h"

#include "CdinfoText.h"
#include "zimra/IString.h"

namespace cdinfo {

bool CAudioCDValueList::add(const zimra::String& value, bool alreadyNormalised) {
    const zimra::String stored = alreadyNormalised ? value : normaliseForStorage(value);
    if (stored->isEmpty() || containsNormalised(stored))
        return false;
    entries.push_back(stored);
    return true;
}

bool CAudioCDValueList::contains(const zimra::String& value) const {
    return !value->isEmpty() && containsNormalised(normaliseForStorage(value));
}

bool CAudioCDValueList::containsNormalised(const zimra::String& value) const {
    if (value->isEmpty())
        return false;
    const zimra::String wanted = normaliseForComparison(value);
    for (const zimra::String& entry : entries)
        if (equals(wanted, normaliseForComparison(entry)))
            return true;
    return false;
}

bool CAudioCDValueList::equals(const zimra::String& a, const zimra::String& b) const {
    return a->getLength() == b->getLength() && a->equalsNoCase(*b, 0, -1);
}

zimra::String CAudioCDBarcodeList::normaliseForStorage(const zimra::String& value) const {
    std::string digits;
    for (char c : text::utf8(value))
        if (c >= '0' && c <= '9')
            digits += c;
    return text::str(text::trimLeft(digits, "0"));
}

zimra::String CAudioCDCatalogueNumberList::normaliseForComparison(const zimra::String& value) const {
    std::string kept;
    for (char c : text::utf8(value))
        if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
            kept += c;
    return text::str(text::trimLeft(kept, "0"));
}

}  // namespace cdinfo
