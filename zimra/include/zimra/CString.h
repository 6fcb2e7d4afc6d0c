// The one implementation of IString: a byte buffer read through one character encoding.
#pragma once

#include <cstdint>

#include "zimra/CObject.h"
#include "zimra/ICharEncoding.h"
#include "zimra/IString.h"
#include "zimra/P.h"

namespace zimra {

class CStringSlice;

// The storage classes (CUTF8String, CWCharString ...) are CString with the encoding fixed by the
// class; slices are CString over a range of another string's bytes. The character count is known
// from construction on, and no field changes afterwards.
class CString : public CObject, public IString {
public:
    // How a constructor treats the caller's bytes.
    enum StorageMode : int32_t {
        kCopy = 0,       // copied into a new zero-terminated buffer that the string owns
        kAdopt = 1,      // the caller's new[]-allocated buffer becomes the string's and is freed with it
        kReference = 2,  // used in place and never freed: the caller keeps the bytes alive (literals)
    };

    // byteLength -1: up to the encoding's zero character; length -1: counted here.
    CString(const uint8_t* data, int32_t byteLength, int32_t length, bool terminated,
            const ICharEncoding* encoding, int32_t mode);
    // Latin-1 bytes; n -1: up to the zero byte, and then terminated.
    CString(const char* text, int32_t n, int32_t mode);
    // UTF-16 units; n -1: up to the zero unit, and then terminated.
    CString(const char16_t* text, int32_t n, int32_t mode);
    // A terminated copy in the same encoding, in a buffer of its own.
    CString(const CString& other);
    // The text of source re-encoded into target. Characters that target cannot store are left out
    // (Latin-1 stores them as '?').
    CString(const IString& source, const ICharEncoding* target);
    ~CString() override;

    CString& operator=(const CString&) = delete;

    // The creation routines of every operation that builds new text or hands out part of a string.
    static P<CString> newString(const uint8_t* data, int32_t byteLength, int32_t length,
                                bool terminated, const ICharEncoding* encoding, int32_t mode);
    static P<CStringSlice> newSlice(const uint8_t* data, int32_t byteLength, int32_t length,
                                    const ICharEncoding* encoding, const IString* source);
    // The conversion copy into another encoding, and the UTF-8 copy that insertions widen to when a
    // character cannot be stored in the string's own encoding.
    static P<CString> newConverted(const IString& source, const ICharEncoding* target);
    P<CString> toUTF8Copy() const;

    bool canIterateBackward() const override;
    uint32_t getHashCode() const override;
    bool isNull() const override;
    uint32_t getEncodingTag() const override;
    bool isEncoding(uint32_t tag) const override;
    P<ICharEncoding> getEncoding() const override;
    int32_t getLength() const override;
    bool isEmpty() const override;
    bool isNullTerminated() const override;
    P<IString> toNullTerminated() const override;
    const uint8_t* getData() const override;
    int32_t getByteLength() const override;

    // Another string: by code points (-1, 0, 1). Anything else: by type name, and never equal.
    int32_t compareTo(const IBase* other) const override;

    // The encoding without a new reference; it lives as long as this string.
    const ICharEncoding* peekEncoding() const { return encoding.get(); }

protected:
    const uint8_t* data = nullptr;
    int32_t byteLength = 0;
    bool terminated = false;
    bool ownsBuffer = false;
    P<ICharEncoding> encoding;
    int32_t length = 0;

private:
    void init(const uint8_t* data, int32_t byteLength, int32_t length, bool terminated,
              const ICharEncoding* encoding, int32_t mode);
};

}  // namespace zimra
