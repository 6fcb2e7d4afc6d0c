// The character encoding interface: how a string's bytes become code points and back.
#pragma once

#include <cstdint>

#include "zimra/IBase.h"

namespace zimra {

// A tag is four ASCII letters read as a little-endian 32-bit number ("UTF8" -> 0x38465455).
constexpr uint32_t makeEncodingTag(const char (&letters)[5]) {
    return uint32_t(uint8_t(letters[0])) | uint32_t(uint8_t(letters[1])) << 8 |
           uint32_t(uint8_t(letters[2])) << 16 | uint32_t(uint8_t(letters[3])) << 24;
}

// Stateless and shared by every string of the encoding. Texts are byte buffers with signed 32-bit
// byte lengths and byte positions (never character indices); -1 means no such character or
// position. Multi-byte units are little-endian; no operation reads or writes a byte-order mark,
// allocates, or (except the backward operations of an encoding that cannot decode backward)
// throws. The out code point of a decode may be overwritten even when the result is -1.
class ICharEncoding : public virtual IBase {
public:
    virtual uint32_t getTag() const = 0;
    // Zero-terminated ASCII.
    virtual const char* getName() const = 0;
    virtual int32_t getMaxBytesPerChar() const = 0;

    // The position after the written character; the position unchanged when the character has no
    // room or cannot be represented.
    virtual int32_t encodeChar(uint32_t cp, uint8_t* buffer, int32_t capacity,
                               int32_t position) const = 0;
    // The byte count encodeChar would write; 0 when the code point cannot be encoded.
    virtual int32_t getEncodedLength(uint32_t cp) const = 0;

    // Byte length of the valid character that starts exactly at the position, -1 when none does.
    virtual int32_t getCharLength(const uint8_t* data, int32_t length, int32_t position) const = 0;
    // Characters from the start position to the end; invalid units are skipped, not counted.
    virtual int32_t countChars(const uint8_t* data, int32_t length, int32_t start) const = 0;
    // Byte length of a zero-terminated text without its terminator.
    virtual int32_t getTerminatedLength(const uint8_t* text) const = 0;
    // Byte position after the first n characters (0 for n = 0), -1 when there are fewer.
    virtual int32_t getCharOffset(const uint8_t* data, int32_t length, int32_t n) const = 0;
    // The first position at or after the given one where a valid character starts.
    virtual int32_t findNextCharStart(const uint8_t* data, int32_t length,
                                      int32_t position) const = 0;

    // The position after the valid character that starts exactly at the position.
    virtual int32_t decodeChar(uint32_t& cp, const uint8_t* data, int32_t length,
                               int32_t position) const = 0;
    // Decodes the first valid character at or after the position, stepping over invalid units.
    virtual int32_t decodeNextValidChar(uint32_t& cp, const uint8_t* data, int32_t length,
                                        int32_t position) const = 0;

    // Whether the four backward operations below are available.
    virtual bool canDecodeBackward() const = 0;
    // Start of the nearest valid character before the position.
    virtual int32_t findPrevCharStart(const uint8_t* data, int32_t length,
                                      int32_t position) const = 0;
    // The character that ends exactly at the position; its start.
    virtual int32_t decodePrevChar(uint32_t& cp, const uint8_t* data, int32_t length,
                                   int32_t position) const = 0;
    // The nearest valid character before the position, stepping back over invalid units; its start.
    virtual int32_t decodePrevValidChar(uint32_t& cp, const uint8_t* data, int32_t length,
                                        int32_t position) const = 0;

    // Up to maxCount characters forwards with one call: count receives how many were decoded, the
    // result is the position after the last (the given one when none was). starts[i], when wanted,
    // is where the search for character i began.
    virtual int32_t decodeChars(uint32_t* cps, int32_t maxCount, int32_t& count,
                                const uint8_t* data, int32_t length, int32_t position,
                                int32_t* starts) const = 0;
    // The same backwards from the position: the result is the start of the last character decoded
    // (the given position when none was); starts[i] is character i's own start.
    virtual int32_t decodeCharsBackward(uint32_t* cps, int32_t maxCount, int32_t& count,
                                        const uint8_t* data, int32_t length, int32_t position,
                                        int32_t* starts) const = 0;

protected:
    ICharEncoding() = default;
};

}  // namespace zimra
