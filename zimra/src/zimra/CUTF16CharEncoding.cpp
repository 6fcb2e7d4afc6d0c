// The UTF-16 character encoding over the inline UTF-16 codec.
#include "zimra/CUTF16CharEncoding.h"

#include "CharEncodingLoops.h"
#include "SharedEncodings.h"
#include "TextScan.h"
#include "zimra/CGlobalObjFactory.h"
#include "zimra/Create.h"
#include "zimra/CharCodec.h"

namespace zimra {

int32_t CUTF16CharEncoding::encodeChar(uint32_t cp, uint8_t* buffer, int32_t capacity,
                                       int32_t position) const {
    return utf16Encode(cp, buffer, capacity, position);
}

int32_t CUTF16CharEncoding::getEncodedLength(uint32_t cp) const { return utf16EncodedLength(cp); }

int32_t CUTF16CharEncoding::getCharLength(const uint8_t* data, int32_t length,
                                          int32_t position) const {
    return utf16CharLength(data, length, position);
}

int32_t CUTF16CharEncoding::countChars(const uint8_t* data, int32_t length, int32_t start) const {
    int32_t count = 0;
    detail::scanUtf16(
        data, length, start, [&](const uint8_t*) { count += 8; }, [&](uint32_t) { ++count; });
    return count;
}

int32_t CUTF16CharEncoding::getTerminatedLength(const uint8_t* text) const {
    return encoding_loops::terminatedLength<2>(text);
}

int32_t CUTF16CharEncoding::getCharOffset(const uint8_t* data, int32_t length, int32_t n) const {
    return utf16CharOffset(data, length, n);
}

int32_t CUTF16CharEncoding::findNextCharStart(const uint8_t* data, int32_t length,
                                              int32_t position) const {
    return utf16FindNextCharStart(data, length, position);
}

int32_t CUTF16CharEncoding::decodeChar(uint32_t& cp, const uint8_t* data, int32_t length,
                                       int32_t position) const {
    return utf16Decode(cp, data, length, position);
}

int32_t CUTF16CharEncoding::decodeNextValidChar(uint32_t& cp, const uint8_t* data, int32_t length,
                                                int32_t position) const {
    return utf16DecodeNextValid(cp, data, length, position);
}

int32_t CUTF16CharEncoding::findPrevCharStart(const uint8_t* data, int32_t length,
                                              int32_t position) const {
    return utf16FindPrevCharStart(data, length, position);
}

int32_t CUTF16CharEncoding::decodePrevChar(uint32_t& cp, const uint8_t* data, int32_t length,
                                           int32_t position) const {
    return utf16DecodePrev(cp, data, length, position);
}

int32_t CUTF16CharEncoding::decodePrevValidChar(uint32_t& cp, const uint8_t* data, int32_t length,
                                                int32_t position) const {
    return utf16DecodePrevValid(cp, data, length, position);
}

int32_t CUTF16CharEncoding::decodeChars(uint32_t* cps, int32_t maxCount, int32_t& count,
                                        const uint8_t* data, int32_t length, int32_t position,
                                        int32_t* starts) const {
    return encoding_loops::decodeChars<utf16DecodeNextValid>(cps, maxCount, count, data, length,
                                                             position, starts);
}

int32_t CUTF16CharEncoding::decodeCharsBackward(uint32_t* cps, int32_t maxCount, int32_t& count,
                                                const uint8_t* data, int32_t length,
                                                int32_t position, int32_t* starts) const {
    return encoding_loops::decodeCharsBackward<utf16DecodePrevValid>(cps, maxCount, count, data,
                                                                     length, position, starts);
}

namespace {

P<ICharEncoding>& createUTF16CharEncoding(P<ICharEncoding>& out) {
    out = create<CUTF16CharEncoding>();
    return out;
}

}  // namespace

const P<ICharEncoding>& getUTF16Encoding() {
    static int key = 0;
    P<CGlobalObjFactory> factory = CGlobalObjFactory::getInstance();
    return factory->getOrCreate<ICharEncoding>(&key, &createUTF16CharEncoding);
}

const ICharEncoding* detail::utf16Encoding() {
    static std::atomic<const ICharEncoding*> shared{nullptr};
    return sharedForever(shared, [] { return getUTF16Encoding(); });
}

}  // namespace zimra
