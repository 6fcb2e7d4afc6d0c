// Block-wise decoding of string text, forwards and backwards.
#include "zimra/CCharIterator.h"

#include "SharedEncodings.h"
#include "zimra/CString.h"

namespace zimra {

void CCharIterator::start(const uint8_t* text, int32_t bytes, const ICharEncoding* textEncoding,
                          const StringPos* from, int32_t chars, bool isForward) {
    data = text;
    byteLength = bytes;
    encoding = textEncoding;
    length = chars;
    forward = isForward;
    blockIndex = -1;
    blockCount = 0;
    if (from == nullptr) {
        startPos = isForward ? kStringStart : kStringEnd;
    } else {
        startPos = *from;
    }
    if (startPos.index == -1)
        seekToEnd();
    else
        restart(startPos);
}

void CCharIterator::start(const CString& text, const StringPos* from, bool isForward) {
    start(text.CString::getData(), text.CString::getByteLength(), text.peekEncoding(), from,
          text.CString::getLength(), isForward);
}

void CCharIterator::start(const IString& text, const StringPos* from, bool isForward) {
    // The string keeps its encoding alive, so the iterator needs no reference of its own.
    const ICharEncoding* textEncoding = text.getEncoding().get();
    start(text.getData(), text.getByteLength(), textEncoding, from, text.getLength(), isForward);
}

void CCharIterator::start(TTextRef<char>* latin1, bool isForward) {
    const int32_t n = latin1->resolveLength();
    start(reinterpret_cast<const uint8_t*>(latin1->data), n, detail::latin1Encoding(), nullptr, n,
          isForward);
}

void CCharIterator::start(TTextRef<char16_t>* utf16, bool isForward) {
    const int32_t units = utf16->resolveLength();
    start(reinterpret_cast<const uint8_t*>(utf16->data), units * 2, detail::utf16Encoding(),
          nullptr, -1, isForward);
}

void CCharIterator::start(const char16_t* terminatedUtf16, bool isForward) {
    TTextRef<char16_t> text{terminatedUtf16, -1};
    start(&text, isForward);
}

void CCharIterator::start(TTextRef<char32_t>* utf32, bool isForward) {
    const int32_t units = utf32->resolveLength();
    start(reinterpret_cast<const uint8_t*>(utf32->data), units * 4, detail::utf32Encoding(),
          nullptr, units, isForward);
}

void CCharIterator::seek(StringPos p) {
    if (p.index == -1) {
        seekToEnd();
        return;
    }
    if (blockCount > 0) {
        const int32_t k = forward ? p.index - blockStart : blockStart - p.index;
        if (k >= 0 && k < blockCount) {
            blockIndex = k - 1;
            return;
        }
    }
    restart(p);
}

void CCharIterator::seekToEnd() {
    if (length < 0) {
        length = startPos.index >= 0
                     ? startPos.index + encoding->countChars(data, byteLength, startPos.byteOffset)
                     : encoding->countChars(data, byteLength, 0);
    }
    restart({length, byteLength});
}

void CCharIterator::restart(StringPos p) {
    next = p;
    blockIndex = -1;
    blockCount = 0;
    blockStart = p.index;
    if (forward)
        remaining = length < 0 ? -1 : length - p.index;
    else
        remaining = p.index;
}

bool CCharIterator::refill() {
    const int32_t n = (remaining < 0 || remaining >= kBlockSize) ? kBlockSize : remaining;
    blockIndex = -1;
    blockCount = 0;
    if (n < 1)
        return false;
    int32_t count = 0;
    if (forward) {
        const int32_t end =
            encoding->decodeChars(chars, n, count, data, byteLength, next.byteOffset, offsets);
        if (count > 0) {
            offsets[count] = end;
            blockStart = next.index;
            next.index += count;
            next.byteOffset = end;
        }
    } else {
        const int32_t begin = encoding->decodeCharsBackward(chars, n, count, data, byteLength,
                                                            next.byteOffset, offsets);
        if (count > 0) {
            offsets[count] = begin;
            blockStart = next.index;
            next.index -= count;
            next.byteOffset = begin;
        }
    }
    if (count < n) {
        // The text ended inside this block.
        remaining = 0;
        if (length < 0 && forward)
            length = next.index;
    } else if (remaining > 0) {
        remaining -= count;
    }
    if (count == 0)
        return false;
    blockCount = count;
    blockIndex = 0;
    return true;
}

}  // namespace zimra
