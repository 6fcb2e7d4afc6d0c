// The UTF-32 character encoding: every 32-bit unit is a character, whatever its value.
#include "zimra/CUTF32CharEncoding.h"

#include "CharEncodingLoops.h"
#include "SharedEncodings.h"
#include "zimra/CGlobalObjFactory.h"
#include "zimra/Create.h"
#include "zimra/CharCodec.h"

namespace zimra {

int32_t CUTF32CharEncoding::encodeChar(uint32_t cp, uint8_t* buffer, int32_t capacity,
                                       int32_t position) const {
    return utf32Encode(cp, buffer, capacity, position);
}

int32_t CUTF32CharEncoding::getEncodedLength(uint32_t) const { return 4; }

int32_t CUTF32CharEncoding::getCharLength(const uint8_t*, int32_t length, int32_t position) const {
    return length - position >= 4 ? 4 : -1;
}

int32_t CUTF32CharEncoding::countChars(const uint8_t*, int32_t length, int32_t start) const {
    return (length - start) / 4;
}

int32_t CUTF32CharEncoding::getTerminatedLength(const uint8_t* text) const {
    return encoding_loops::terminatedLength<4>(text);
}

int32_t CUTF32CharEncoding::getCharOffset(const uint8_t*, int32_t length, int32_t n) const {
    if (n <= 0)
        return 0;
    const int64_t bytes = int64_t(n) * 4;
    return bytes > length ? -1 : static_cast<int32_t>(bytes);
}

int32_t CUTF32CharEncoding::findNextCharStart(const uint8_t*, int32_t length,
                                              int32_t position) const {
    return length - position >= 4 ? position : -1;
}

int32_t CUTF32CharEncoding::decodeChar(uint32_t& cp, const uint8_t* data, int32_t length,
                                       int32_t position) const {
    return utf32DecodeNextValid(cp, data, length, position);
}

int32_t CUTF32CharEncoding::decodeNextValidChar(uint32_t& cp, const uint8_t* data, int32_t length,
                                                int32_t position) const {
    return utf32DecodeNextValid(cp, data, length, position);
}

int32_t CUTF32CharEncoding::findPrevCharStart(const uint8_t*, int32_t, int32_t position) const {
    position = codec::alignDown(position, 4);
    return position < 4 ? -1 : position - 4;
}

int32_t CUTF32CharEncoding::decodePrevChar(uint32_t& cp, const uint8_t* data, int32_t length,
                                           int32_t position) const {
    return utf32DecodePrevValid(cp, data, length, position);
}

int32_t CUTF32CharEncoding::decodePrevValidChar(uint32_t& cp, const uint8_t* data, int32_t length,
                                                int32_t position) const {
    return utf32DecodePrevValid(cp, data, length, position);
}

int32_t CUTF32CharEncoding::decodeChars(uint32_t* cps, int32_t maxCount, int32_t& count,
                                        const uint8_t* data, int32_t length, int32_t position,
                                        int32_t* starts) const {
    return encoding_loops::decodeChars<utf32DecodeNextValid>(cps, maxCount, count, data, length,
                                                             position, starts);
}

int32_t CUTF32CharEncoding::decodeCharsBackward(uint32_t* cps, int32_t maxCount, int32_t& count,
                                                const uint8_t* data, int32_t length,
                                                int32_t position, int32_t* starts) const {
    return encoding_loops::decodeCharsBackward<utf32DecodePrevValid>(cps, maxCount, count, data,
                                                                     length, position, starts);
}

namespace {

P<ICharEncoding>& createUTF32CharEncoding(P<ICharEncoding>& out) {
    out = create<CUTF32CharEncoding>();
    return out;
}

}  // namespace

const P<ICharEncoding>& getUTF32Encoding() {
    static int key = 0;
    P<CGlobalObjFactory> factory = CGlobalObjFactory::getInstance();
    return factory->getOrCreate<ICharEncoding>(&key, &createUTF32CharEncoding);
}

const ICharEncoding* detail::utf32Encoding() {
    static std::atomic<const ICharEncoding*> shared{nullptr};
    return sharedForever(shared, [] { return getUTF32Encoding(); });
}

}  // namespace zimra
