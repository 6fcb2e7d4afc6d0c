// Character indexes and positions, single characters, and slices of strings.
#include "StringOps.h"
#include "zimra/CMethodNotImplementedError.h"
#include "zimra/CStringSlice.h"

namespace zimra {

using detail::textOf;

StringPos CString::getPosition(int32_t index) const {
    return detail::positionOf(textOf(*this), index);
}

StringPos CString::advance(StringPos pos, int32_t count) const {
    return detail::advanceIn(textOf(*this), pos, count);
}

uint32_t CString::getNext(StringPos& pos) const {
    if (pos.index < 0 || pos.index >= length || pos.byteOffset < 0 || pos.byteOffset >= byteLength)
        return 0;
    uint32_t cp;
    const int32_t next = encoding->decodeNextValidChar(cp, data, byteLength, pos.byteOffset);
    if (next < 0)
        return 0;
    pos = {pos.index + 1, next};
    return cp;
}

uint32_t CString::getPrevious(StringPos& pos) const {
    if (pos.index == 0)
        return 0;
    if (!encoding->canDecodeBackward())
        throw CMethodNotImplementedError(String());
    // The end given as (-1, -1), or any cursor past the end, steps back from the end.
    StringPos at = pos;
    if (at.index < 0 || at.index > length || at.byteOffset < 0 || at.byteOffset > byteLength) {
        if (at.index != -1 && (at.index < 0 || at.byteOffset < 0))
            return 0;
        at = {length, byteLength};
    }
    uint32_t cp;
    const int32_t begin = encoding->decodePrevValidChar(cp, data, byteLength, at.byteOffset);
    if (begin < 0) {
        pos = kStringStart;
        return 0;
    }
    pos = {at.index - 1, begin};
    return cp;
}

uint32_t CString::charAt(int32_t index) const { return charAt(getPosition(index)); }

uint32_t CString::charAt(StringPos pos) const {
    if (pos.byteOffset < 0 || pos.byteOffset >= byteLength)
        return 0;
    uint32_t cp;
    return encoding->decodeNextValidChar(cp, data, byteLength, pos.byteOffset) < 0 ? 0 : cp;
}

uint32_t CString::getCharAt(int32_t index) const {
    if (index < 0 || index >= length)
        return 0;
    return getCharAt(getPosition(index));
}

uint32_t CString::getCharAt(StringPos pos) const {
    if (pos.index < 0 || pos.index >= length)
        return 0;
    return charAt(pos);
}

String CString::slice(StringPos from, StringPos to) const {
    const detail::Text self = textOf(*this);
    // Views never reach outside this string, and never end before they begin.
    const StringPos begin = detail::clampPosition(self, from);
    StringPos end = detail::clampPosition(self, to);
    if (end.byteOffset < begin.byteOffset || end.index < begin.index)
        end = begin;
    return String(newSlice(data + begin.byteOffset, end.byteOffset - begin.byteOffset,
                           end.index - begin.index, encoding.get(), this));
}

String CString::slice(int32_t from, int32_t to) const {
    return slice(getPosition(from), getPosition(to));
}

}  // namespace zimra
