// The iterator every string operation walks text with: 16 characters decoded per virtual call.
#pragma once

#include <cstdint>

#include "zimra/ICharEncoding.h"
#include "zimra/StringPos.h"
#include "zimra/TTextRef.h"

namespace zimra {

class IString;
class CString;

// A short-lived local of one operation, never shared. Characters come in blocks decoded with one
// call of the encoding's bulk decoder; seeking inside the current block costs nothing. The
// iterator does not hold a reference to the encoding: the text's owner keeps it alive.
//
//     CCharIterator it;
//     it.start(text);
//     while (it.step()) use(it.getChar(), it.getPosition());
class CCharIterator {
public:
    static constexpr int32_t kBlockSize = 16;

    // Raw bytes. A null start means (0, 0) forwards and the end backwards; a start index of -1 is
    // the end. length is the text's character count, -1 when unknown.
    void start(const uint8_t* data, int32_t byteLength, const ICharEncoding* encoding,
               const StringPos* start, int32_t length, bool forward);
    void start(const CString& text, const StringPos* start = nullptr, bool forward = true);
    void start(const IString& text, const StringPos* start = nullptr, bool forward = true);
    // Text arguments, read in place; a length of -1 is resolved and stored back.
    void start(TTextRef<char>* latin1, bool forward = true);
    void start(TTextRef<char16_t>* utf16, bool forward = true);
    void start(const char16_t* terminatedUtf16, bool forward = true);
    void start(TTextRef<char32_t>* utf32, bool forward = true);

    // The next step yields the character at p going forwards, the one before p going backwards.
    void seek(StringPos p);

    // Moves to the next character; false at the end.
    bool step() {
        if (++blockIndex < blockCount)
            return true;
        return refill();
    }

    // Valid after a step that returned true.
    uint32_t getChar() const { return chars[blockIndex]; }
    StringPos getPosition() const {
        return {forward ? blockStart + blockIndex : blockStart - 1 - blockIndex,
                offsets[blockIndex]};
    }
    // The character count, once known (at the latest after the last step), else -1.
    int32_t getLength() const { return length; }

private:
    bool refill();
    void restart(StringPos p);
    void seekToEnd();

    const uint8_t* data = nullptr;
    int32_t byteLength = 0;
    const ICharEncoding* encoding = nullptr;
    StringPos startPos;
    int32_t length = -1;
    int32_t remaining = 0;  // characters not yet decoded into a block; -1 when unknown
    bool forward = true;
    int32_t blockIndex = -1;
    int32_t blockCount = 0;
    int32_t blockStart = 0;  // forwards: index of chars[0]; backwards: index after chars[0]
    uint32_t chars[kBlockSize] = {};
    int32_t offsets[kBlockSize + 1] = {};
    StringPos next;
};

}  // namespace zimra
