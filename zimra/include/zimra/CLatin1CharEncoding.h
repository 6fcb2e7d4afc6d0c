// The Latin-1 character encoding: one byte per code point U+0000..U+00FF.
#pragma once

#include "zimra/CObject.h"
#include "zimra/ICharEncoding.h"
#include "zimra/P.h"

namespace zimra {

class CLatin1CharEncoding : public CObject, public ICharEncoding {
public:
    static constexpr uint32_t kTag = makeEncodingTag("LAT1");

    uint32_t getTag() const override { return kTag; }
    const char* getName() const override { return "Latin-1"; }
    int32_t getMaxBytesPerChar() const override { return 1; }
    int32_t encodeChar(uint32_t cp, uint8_t* buffer, int32_t capacity,
                       int32_t position) const override;
    int32_t getEncodedLength(uint32_t cp) const override;
    int32_t getCharLength(const uint8_t* data, int32_t length, int32_t position) const override;
    int32_t countChars(const uint8_t* data, int32_t length, int32_t start) const override;
    int32_t getTerminatedLength(const uint8_t* text) const override;
    int32_t getCharOffset(const uint8_t* data, int32_t length, int32_t n) const override;
    int32_t findNextCharStart(const uint8_t* data, int32_t length,
                              int32_t position) const override;
    int32_t decodeChar(uint32_t& cp, const uint8_t* data, int32_t length,
                       int32_t position) const override;
    int32_t decodeNextValidChar(uint32_t& cp, const uint8_t* data, int32_t length,
                                int32_t position) const override;
    bool canDecodeBackward() const override { return true; }
    int32_t findPrevCharStart(const uint8_t* data, int32_t length,
                              int32_t position) const override;
    int32_t decodePrevChar(uint32_t& cp, const uint8_t* data, int32_t length,
                           int32_t position) const override;
    int32_t decodePrevValidChar(uint32_t& cp, const uint8_t* data, int32_t length,
                                int32_t position) const override;
    int32_t decodeChars(uint32_t* cps, int32_t maxCount, int32_t& count, const uint8_t* data,
                        int32_t length, int32_t position, int32_t* starts) const override;
    int32_t decodeCharsBackward(uint32_t* cps, int32_t maxCount, int32_t& count,
                                const uint8_t* data, int32_t length, int32_t position,
                                int32_t* starts) const override;
};

// The process's Latin-1 encoding, made by the global object factory on the first request.
const P<ICharEncoding>& getLatin1Encoding();

}  // namespace zimra
