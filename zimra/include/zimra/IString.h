// The framework's string interface: an immutable sequence of code points in one encoding.
#pragma once

#include <cstdint>

#include "zimra/ICharEncoding.h"
#include "zimra/IComparable.h"
#include "zimra/P.h"

namespace zimra {

// Every implementation is a CString over a byte buffer and one ICharEncoding. Strings never change
// after construction: an operation that yields other text returns a new string, so implementations
// are shared between handles and threads without locks. Lengths count characters (code points),
// byte lengths count bytes.
class IString : public IComparable {
public:
    // Whether the encoding can walk backwards (every one but the code page).
    virtual bool canIterateBackward() const = 0;
    // A hash of the code points, at most 0x7FFFFFFF; equal texts hash equal in any encoding.
    virtual uint32_t getHashCode() const = 0;

    // True only for the shared null strings that stand for "no text".
    virtual bool isNull() const = 0;
    virtual uint32_t getEncodingTag() const = 0;
    virtual bool isEncoding(uint32_t tag) const = 0;
    virtual P<ICharEncoding> getEncoding() const = 0;
    virtual int32_t getLength() const = 0;
    virtual bool isEmpty() const = 0;
    // Whether the encoding's zero character follows the text directly in the buffer.
    virtual bool isNullTerminated() const = 0;
    // This string when it is zero-terminated, else a terminated copy in the same encoding.
    virtual P<IString> toNullTerminated() const = 0;
    virtual const uint8_t* getData() const = 0;
    virtual int32_t getByteLength() const = 0;

protected:
    IString() = default;
};

}  // namespace zimra
