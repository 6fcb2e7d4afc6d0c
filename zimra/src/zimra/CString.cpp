// Construction, conversion, hashing and ordering of the framework's strings.
#include "zimra/CString.h"

#include <cstring>
#include <typeinfo>

#include "SharedEncodings.h"
#include "StringTranscoder.h"
#include "TextScan.h"
#include "zimra/CLatin1CharEncoding.h"
#include "zimra/CUTF16CharEncoding.h"
#include "zimra/CUTF8CharEncoding.h"
#include "zimra/CCharIterator.h"
#include "zimra/CStringSlice.h"
#include "zimra/Cast.h"
#include "zimra/TypeName.h"

namespace zimra {

CString::CString(const uint8_t* text, int32_t bytes, int32_t chars, bool isTerminated,
                 const ICharEncoding* textEncoding, int32_t mode) {
    init(text, bytes, chars, isTerminated, textEncoding, mode);
}

CString::CString(const char* text, int32_t n, int32_t mode) {
    init(reinterpret_cast<const uint8_t*>(text), n, n, n == -1, detail::latin1Encoding(), mode);
}

CString::CString(const char16_t* text, int32_t n, int32_t mode) {
    if (n > INT32_MAX / 2)
        detail::throwTextTooLong();
    const int32_t bytes = n < 0 ? -1 : n * 2;
    init(reinterpret_cast<const uint8_t*>(text), bytes, -1, n == -1, detail::utf16Encoding(), mode);
}

CString::CString(const CString& other)
    : IBase(other), CObject(other), IString(other) {
    init(other.data, other.byteLength, other.length, other.terminated, other.encoding.get(), kCopy);
}

CString::CString(const IString& source, const ICharEncoding* target) {
    const P<ICharEncoding> from = source.getEncoding();
    const detail::TranscodedText text =
        detail::transcode(source.getData(), source.getByteLength(), *from, *target);
    data = text.buffer;
    byteLength = text.byteLength;
    length = text.length;
    terminated = true;
    ownsBuffer = true;
    encoding = P<ICharEncoding>(const_cast<ICharEncoding*>(target));
}

CString::~CString() {
    if (ownsBuffer)
        delete[] const_cast<uint8_t*>(data);
}

void CString::init(const uint8_t* text, int32_t bytes, int32_t chars, bool isTerminated,
                   const ICharEncoding* textEncoding, int32_t mode) {
    if (bytes < 0) {
        bytes = textEncoding->getTerminatedLength(text);
        if (bytes < 0)
            detail::throwTextTooLong();
    }
    if (mode == kAdopt || mode == kReference) {
        data = text;
        terminated = isTerminated;
        ownsBuffer = mode == kAdopt;
    } else {
        // Zero bytes up to the next unit boundary keep the terminator readable as one whole unit,
        // also after a text whose byte length is not a multiple of the unit (an odd UTF-16 length).
        const int32_t zeroLength = textEncoding->getEncodedLength(0);
        const int32_t unit = zeroLength > 0 ? zeroLength : 1;
        const int32_t padding = (unit - bytes % unit) % unit;
        if (bytes > INT32_MAX - padding - unit)
            detail::throwTextTooLong();
        const int32_t size = bytes + padding + zeroLength;
        uint8_t* buffer = new uint8_t[static_cast<size_t>(size > 0 ? size : 1)];
        if (bytes > 0)
            std::memcpy(buffer, text, static_cast<size_t>(bytes));
        std::memset(buffer + bytes, 0, static_cast<size_t>(size - bytes));
        data = buffer;
        terminated = true;
        ownsBuffer = true;
    }
    byteLength = bytes;
    encoding = P<ICharEncoding>(const_cast<ICharEncoding*>(textEncoding));
    length = chars >= 0 ? chars : textEncoding->countChars(data, bytes, 0);
}

P<CString> CString::newString(const uint8_t* text, int32_t bytes, int32_t chars, bool isTerminated,
                              const ICharEncoding* textEncoding, int32_t mode) {
    return P<CString>::adopt(new CString(text, bytes, chars, isTerminated, textEncoding, mode));
}

P<CStringSlice> CString::newSlice(const uint8_t* text, int32_t bytes, int32_t chars,
                                  const ICharEncoding* textEncoding, const IString* source) {
    return P<CStringSlice>::adopt(new CStringSlice(text, bytes, chars, textEncoding, source));
}

P<CString> CString::newConverted(const IString& source, const ICharEncoding* target) {
    return P<CString>::adopt(new CString(source, target));
}

P<CString> CString::toUTF8Copy() const { return newConverted(*this, detail::utf8Encoding()); }

bool CString::canIterateBackward() const { return encoding->canDecodeBackward(); }

namespace {

inline uint32_t hashStep(uint32_t h, uint32_t cp) { return ((h >> 2) ^ cp ^ (h << 3)) & 0x7FFFFFFFu; }

}  // namespace

// Hash tables hash every key they store and look up, so the common encodings are walked directly.
uint32_t CString::getHashCode() const {
    uint32_t h = 0;
    switch (encoding->getTag()) {
    case CUTF8CharEncoding::kTag:
        detail::scanUtf8(
            data, byteLength, 0,
            [&](const uint8_t* ascii) {
                for (int k = 0; k < 16; ++k)
                    h = hashStep(h, ascii[k]);
            },
            [&](uint32_t cp) { h = hashStep(h, cp); });
        return h;
    case CUTF16CharEncoding::kTag:
        detail::scanUtf16(
            data, byteLength, 0,
            [&](const uint8_t* ascii) {
                for (int k = 0; k < 8; ++k)
                    h = hashStep(h, ascii[2 * k]);
            },
            [&](uint32_t cp) { h = hashStep(h, cp); });
        return h;
    case CLatin1CharEncoding::kTag:
        for (int32_t i = 0; i < byteLength; ++i)
            h = hashStep(h, data[i]);
        return h;
    default:
        break;
    }
    CCharIterator it;
    it.start(*this);
    while (it.step())
        h = hashStep(h, it.getChar());
    return h;
}

bool CString::isNull() const { return false; }
uint32_t CString::getEncodingTag() const { return encoding->getTag(); }
bool CString::isEncoding(uint32_t tag) const { return encoding->getTag() == tag; }
P<ICharEncoding> CString::getEncoding() const { return encoding; }
int32_t CString::getLength() const { return length; }
bool CString::isEmpty() const { return length == 0; }
bool CString::isNullTerminated() const { return terminated; }

P<IString> CString::toNullTerminated() const {
    if (terminated)
        return P<IString>(const_cast<CString*>(this));
    return P<IString>::adopt(new CString(*this));
}

const uint8_t* CString::getData() const { return data; }
int32_t CString::getByteLength() const { return byteLength; }

int32_t CString::compareTo(const IBase* other) const {
    const IString* text = cast<IString>(other);
    if (text == nullptr) {
        if (other == nullptr)
            return 1;
        return getTypeName(typeid(*this)) < getTypeName(typeid(*other)) ? -1 : 1;
    }
    const P<IString> keep(const_cast<IString*>(text));
    CCharIterator mine;
    CCharIterator theirs;
    mine.start(*this);
    theirs.start(*keep);
    for (;;) {
        const bool haveMine = mine.step();
        const bool haveTheirs = theirs.step();
        if (!haveMine || !haveTheirs)
            return haveMine ? 1 : (haveTheirs ? -1 : 0);
        const uint32_t a = mine.getChar();
        const uint32_t b = theirs.getChar();
        if (a != b)
            return a < b ? -1 : 1;
    }
}

}  // namespace zimra
