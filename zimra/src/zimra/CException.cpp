// The root exception: its texts, its clone and the UTF-8 form of its message.
#include "zimra/CException.h"

#include <cstdint>
#include <cstring>

#include "MessageText.h"
#include "zimra/CMemoryBlock.h"
#include "zimra/ICharEncoding.h"
#include "zimra/IString.h"

namespace zimra {

namespace {

constexpr uint32_t kUTF8Tag = makeEncodingTag("UTF8");
constexpr uint32_t kCodePageTag = makeEncodingTag("CDPG");
constexpr uint32_t kLatin1Tag = makeEncodingTag("LAT1");

// Returned when even the conversion buffer cannot be had: what() must not throw.
constexpr const char* kUnconvertibleMessage = "(the error message could not be converted to UTF-8)";

// Strict UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF): only such text may be handed out
// as it is.
bool isStrictUtf8(const uint8_t* data, int32_t length) {
    int32_t i = 0;
    while (i < length) {
        const uint8_t lead = data[i];
        if (lead < 0x80) {
            ++i;
            continue;
        }
        int32_t extra;
        uint32_t cp;
        if (lead >= 0xC2 && lead <= 0xDF) {
            extra = 1;
            cp = lead & 0x1Fu;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            extra = 2;
            cp = lead & 0x0Fu;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            extra = 3;
            cp = lead & 0x07u;
        } else {
            return false;
        }
        if (length - i <= extra)
            return false;
        for (int32_t k = 1; k <= extra; ++k) {
            const uint8_t next = data[i + k];
            if ((next & 0xC0) != 0x80)
                return false;
            cp = cp << 6 | (next & 0x3Fu);
        }
        if ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

bool isAscii(const uint8_t* data, int32_t length) {
    for (int32_t i = 0; i < length; ++i) {
        if (data[i] >= 0x80)
            return false;
    }
    return true;
}

// The calling thread's conversion buffer. A plain thread_local rather than a framework service: what()
// runs in handlers anywhere, also while the object factory is being torn down. The pointer itself has no
// destructor, so a what() that runs while the thread's other variables are destroyed still finds valid
// storage; a separate guard releases the block when the thread ends.
thread_local CMemoryBlock* whatBuffer = nullptr;

struct WhatBufferRelease {
    ~WhatBufferRelease() {
        CMemoryBlock* block = whatBuffer;
        whatBuffer = nullptr;
        if (block)
            block->release();
    }
};
thread_local WhatBufferRelease whatBufferRelease;

}  // namespace

CException::CException(const String& message, const String& description)
    : description(description), message(message) {}

CException::CException(std::string_view message, std::string_view description, Utf8Texts)
    : description(fromUTF8(description)), message(fromUTF8(message)) {}

CException::~CException() = default;

P<CException> CException::clone() const {
    return P<CException>::adopt(new CException(*this));
}

const char* CException::what() const noexcept {
    try {
        const IString& text = *message;
        const uint8_t* data = text.getData();
        const int32_t length = text.getByteLength();
        const uint32_t tag = text.getEncodingTag();
        if (text.isNullTerminated() &&
            ((tag == kUTF8Tag && isStrictUtf8(data, length)) ||
             ((tag == kCodePageTag || tag == kLatin1Tag) && isAscii(data, length))))
            return reinterpret_cast<const char*>(data);

        const P<ICharEncoding> encoding = text.getEncoding();
        int64_t needed = 0;
        uint8_t scratch[4];
        uint32_t cp;
        for (int32_t at = 0; at < length;) {
            at = encoding->decodeNextValidChar(cp, data, length, at);
            if (at < 0)
                break;
            needed += detail::encodeUtf8(cp, scratch);
        }
        if (needed >= INT32_MAX)
            return kUnconvertibleMessage;
        if (!whatBuffer) {
            (void)&whatBufferRelease;  // makes sure the guard exists on this thread
            whatBuffer = new CMemoryBlock(0);
        }
        whatBuffer->setSize(static_cast<int32_t>(needed) + 1);
        uint8_t* out = whatBuffer->getData();
        int32_t written = 0;
        for (int32_t at = 0; at < length;) {
            at = encoding->decodeNextValidChar(cp, data, length, at);
            if (at < 0)
                break;
            written += detail::encodeUtf8(cp, out + written);
        }
        out[written] = 0;
        return reinterpret_cast<const char*>(out);
    } catch (...) {
        return kUnconvertibleMessage;
    }
}

}  // namespace zimra
