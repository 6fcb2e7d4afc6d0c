// The UTF-8 character encoding over the inline UTF-8 codec.
#include "zimra/CUTF8CharEncoding.h"

#include <cstring>

#include "CharEncodingLoops.h"
#include "SharedEncodings.h"
#include "TextScan.h"
#include "zimra/CGlobalObjFactory.h"
#include "zimra/Create.h"
#include "zimra/CharCodec.h"

namespace zimra {

int32_t CUTF8CharEncoding::encodeChar(uint32_t cp, uint8_t* buffer, int32_t capacity,
                                       int32_t position) const {
    return utf8Encode(cp, buffer, capacity, position);
}

int32_t CUTF8CharEncoding::getEncodedLength(uint32_t cp) const { return utf8EncodedLength(cp); }

int32_t CUTF8CharEncoding::getCharLength(const uint8_t* data, int32_t length,
                                          int32_t position) const {
    return utf8CharLength(data, length, position);
}

int32_t CUTF8CharEncoding::countChars(const uint8_t* data, int32_t length, int32_t start) const {
    // Every string counts its characters once when it is made.
    return detail::countUtf8(data, length, start);
}

int32_t CUTF8CharEncoding::getTerminatedLength(const uint8_t* text) const {
    return encoding_loops::terminatedLength<1>(text);
}

int32_t CUTF8CharEncoding::getCharOffset(const uint8_t* data, int32_t length, int32_t n) const {
    return utf8CharOffset(data, length, n);
}

int32_t CUTF8CharEncoding::findNextCharStart(const uint8_t* data, int32_t length,
                                              int32_t position) const {
    return utf8FindNextCharStart(data, length, position);
}

int32_t CUTF8CharEncoding::decodeChar(uint32_t& cp, const uint8_t* data, int32_t length,
                                       int32_t position) const {
    return utf8Decode(cp, data, length, position);
}

int32_t CUTF8CharEncoding::decodeNextValidChar(uint32_t& cp, const uint8_t* data, int32_t length,
                                                int32_t position) const {
    return utf8DecodeNextValid(cp, data, length, position);
}

int32_t CUTF8CharEncoding::findPrevCharStart(const uint8_t* data, int32_t length,
                                              int32_t position) const {
    return utf8FindPrevCharStart(data, length, position);
}

int32_t CUTF8CharEncoding::decodePrevChar(uint32_t& cp, const uint8_t* data, int32_t length,
                                           int32_t position) const {
    return utf8DecodePrev(cp, data, length, position);
}

int32_t CUTF8CharEncoding::decodePrevValidChar(uint32_t& cp, const uint8_t* data, int32_t length,
                                                int32_t position) const {
    return utf8DecodePrevValid(cp, data, length, position);
}

int32_t CUTF8CharEncoding::decodeChars(uint32_t* cps, int32_t maxCount, int32_t& count,
                                        const uint8_t* data, int32_t length, int32_t position,
                                        int32_t* starts) const {
    return encoding_loops::decodeChars<utf8DecodeNextValid>(cps, maxCount, count, data, length,
                                                             position, starts);
}

int32_t CUTF8CharEncoding::decodeCharsBackward(uint32_t* cps, int32_t maxCount, int32_t& count,
                                                const uint8_t* data, int32_t length,
                                                int32_t position, int32_t* starts) const {
    return encoding_loops::decodeCharsBackward<utf8DecodePrevValid>(cps, maxCount, count, data,
                                                                     length, position, starts);
}

namespace {

P<ICharEncoding>& createUTF8CharEncoding(P<ICharEncoding>& out) {
    out = create<CUTF8CharEncoding>();
    return out;
}

}  // namespace

const P<ICharEncoding>& getUTF8Encoding() {
    static int key = 0;
    P<CGlobalObjFactory> factory = CGlobalObjFactory::getInstance();
    return factory->getOrCreate<ICharEncoding>(&key, &createUTF8CharEncoding);
}

const ICharEncoding* detail::utf8Encoding() {
    static std::atomic<const ICharEncoding*> shared{nullptr};
    return sharedForever(shared, [] { return getUTF8Encoding(); });
}

}  // namespace zimra
