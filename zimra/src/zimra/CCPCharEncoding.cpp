// The code-page character encoding over the fixed Windows-1252 codec.
#include "zimra/CCPCharEncoding.h"

#include "CharEncodingLoops.h"
#include "SharedEncodings.h"
#include "zimra/CGlobalObjFactory.h"
#include "zimra/Create.h"
#include "zimra/CMethodNotImplementedError.h"
#include "zimra/CharCodec.h"
#include "zimra/String.h"

namespace zimra {

namespace {

[[noreturn]] void throwMethodNotImplemented(const IBase* object) {
    throw CMethodNotImplementedError(String(""), object);
}

}  // namespace

int32_t CCPCharEncoding::encodeChar(uint32_t cp, uint8_t* buffer, int32_t capacity,
                                    int32_t position) const {
    return codePageEncode(cp, buffer, capacity, position);
}

int32_t CCPCharEncoding::getEncodedLength(uint32_t cp) const { return codePageEncodedLength(cp); }

int32_t CCPCharEncoding::getCharLength(const uint8_t* data, int32_t length,
                                       int32_t position) const {
    return codePageCharLength(data, length, position);
}

int32_t CCPCharEncoding::countChars(const uint8_t*, int32_t length, int32_t start) const {
    // Every byte is one character.
    return length > start ? length - start : 0;
}

int32_t CCPCharEncoding::getTerminatedLength(const uint8_t* text) const {
    return encoding_loops::terminatedLength<1>(text);
}

int32_t CCPCharEncoding::getCharOffset(const uint8_t* data, int32_t length, int32_t n) const {
    return codePageCharOffset(data, length, n);
}

int32_t CCPCharEncoding::findNextCharStart(const uint8_t* data, int32_t length,
                                           int32_t position) const {
    return codePageFindNextCharStart(data, length, position);
}

int32_t CCPCharEncoding::decodeChar(uint32_t& cp, const uint8_t* data, int32_t length,
                                    int32_t position) const {
    return codePageDecode(cp, data, length, position);
}

int32_t CCPCharEncoding::decodeNextValidChar(uint32_t& cp, const uint8_t* data, int32_t length,
                                             int32_t position) const {
    return codePageDecodeNextValid(cp, data, length, position);
}

int32_t CCPCharEncoding::findPrevCharStart(const uint8_t*, int32_t, int32_t) const {
    throwMethodNotImplemented(this);
}

int32_t CCPCharEncoding::decodePrevChar(uint32_t&, const uint8_t*, int32_t, int32_t) const {
    throwMethodNotImplemented(this);
}

int32_t CCPCharEncoding::decodePrevValidChar(uint32_t&, const uint8_t*, int32_t, int32_t) const {
    throwMethodNotImplemented(this);
}

int32_t CCPCharEncoding::decodeChars(uint32_t* cps, int32_t maxCount, int32_t& count,
                                     const uint8_t* data, int32_t length, int32_t position,
                                     int32_t* starts) const {
    return encoding_loops::decodeChars<codePageDecodeNextValid>(cps, maxCount, count, data, length,
                                                                position, starts);
}

int32_t CCPCharEncoding::decodeCharsBackward(uint32_t*, int32_t, int32_t&, const uint8_t*, int32_t,
                                             int32_t, int32_t*) const {
    throwMethodNotImplemented(this);
}

namespace {

P<ICharEncoding>& createCPCharEncoding(P<ICharEncoding>& out) {
    out = create<CCPCharEncoding>();
    return out;
}

}  // namespace

const P<ICharEncoding>& getCodePageEncoding() {
    static int key = 0;
    P<CGlobalObjFactory> factory = CGlobalObjFactory::getInstance();
    return factory->getOrCreate<ICharEncoding>(&key, &createCPCharEncoding);
}

const ICharEncoding* detail::codePageEncoding() {
    static std::atomic<const ICharEncoding*> shared{nullptr};
    return sharedForever(shared, [] { return getCodePageEncoding(); });
}

}  // namespace zimra
