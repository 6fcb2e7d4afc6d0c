// The Latin-1 character encoding: each byte is the code point of the same value.
#include "zimra/CLatin1CharEncoding.h"

#include "CharEncodingLoops.h"
#include "SharedEncodings.h"
#include "zimra/CGlobalObjFactory.h"
#include "zimra/Create.h"
#include "zimra/CharCodec.h"

namespace zimra {

int32_t CLatin1CharEncoding::encodeChar(uint32_t cp, uint8_t* buffer, int32_t capacity,
                                        int32_t position) const {
    return latin1Encode(cp, buffer, capacity, position);
}

int32_t CLatin1CharEncoding::getEncodedLength(uint32_t) const { return 1; }

int32_t CLatin1CharEncoding::getCharLength(const uint8_t*, int32_t length, int32_t position) const {
    return position < length ? 1 : -1;
}

int32_t CLatin1CharEncoding::countChars(const uint8_t*, int32_t length, int32_t start) const {
    return length - start;
}

int32_t CLatin1CharEncoding::getTerminatedLength(const uint8_t* text) const {
    return encoding_loops::terminatedLength<1>(text);
}

int32_t CLatin1CharEncoding::getCharOffset(const uint8_t*, int32_t length, int32_t n) const {
    if (n <= 0)
        return 0;
    return n <= length ? n : -1;
}

int32_t CLatin1CharEncoding::findNextCharStart(const uint8_t*, int32_t length,
                                               int32_t position) const {
    return position < length ? position : -1;
}

int32_t CLatin1CharEncoding::decodeChar(uint32_t& cp, const uint8_t* data, int32_t length,
                                        int32_t position) const {
    return latin1DecodeNextValid(cp, data, length, position);
}

int32_t CLatin1CharEncoding::decodeNextValidChar(uint32_t& cp, const uint8_t* data,
                                                 int32_t length, int32_t position) const {
    return latin1DecodeNextValid(cp, data, length, position);
}

int32_t CLatin1CharEncoding::findPrevCharStart(const uint8_t*, int32_t, int32_t position) const {
    return position <= 0 ? -1 : position - 1;
}

int32_t CLatin1CharEncoding::decodePrevChar(uint32_t& cp, const uint8_t* data, int32_t length,
                                            int32_t position) const {
    return latin1DecodePrevValid(cp, data, length, position);
}

int32_t CLatin1CharEncoding::decodePrevValidChar(uint32_t& cp, const uint8_t* data,
                                                 int32_t length, int32_t position) const {
    return latin1DecodePrevValid(cp, data, length, position);
}

// The bulk decoders walk the bytes directly; they give what the shared loops would.
int32_t CLatin1CharEncoding::decodeChars(uint32_t* cps, int32_t maxCount, int32_t& count,
                                         const uint8_t* data, int32_t length, int32_t position,
                                         int32_t* starts) const {
    int32_t n = length - position;
    if (n > maxCount)
        n = maxCount;
    if (n < 0)
        n = 0;
    for (int32_t i = 0; i < n; ++i) {
        cps[i] = data[position + i];
        if (starts)
            starts[i] = position + i;
    }
    if (starts && n < maxCount)
        starts[n] = position + n;
    count = n;
    return position + n;
}

int32_t CLatin1CharEncoding::decodeCharsBackward(uint32_t* cps, int32_t maxCount, int32_t& count,
                                                 const uint8_t* data, int32_t length,
                                                 int32_t position, int32_t* starts) const {
    return encoding_loops::decodeCharsBackward<latin1DecodePrevValid>(cps, maxCount, count, data,
                                                                      length, position, starts);
}

namespace {

P<ICharEncoding>& createLatin1CharEncoding(P<ICharEncoding>& out) {
    out = create<CLatin1CharEncoding>();
    return out;
}

}  // namespace

const P<ICharEncoding>& getLatin1Encoding() {
    static int key = 0;
    P<CGlobalObjFactory> factory = CGlobalObjFactory::getInstance();
    return factory->getOrCreate<ICharEncoding>(&key, &createLatin1CharEncoding);
}

const ICharEncoding* detail::latin1Encoding() {
    static std::atomic<const ICharEncoding*> shared{nullptr};
    return sharedForever(shared, [] { return getLatin1Encoding(); });
}

}  // namespace zimra
