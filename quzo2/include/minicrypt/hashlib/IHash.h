// A hash over streams, texts and files.
#pragma once

#include "zimra/IBase.h"
#include "zimra/IInStream.h"
#include "zimra/IMemoryBlock.h"
#include "zimra/P.h"
#include "zimra/String.h"

namespace minicrypt::hashlib {

// One object computes one digest: updates in any number, then the digest once.
class IHash : public virtual zimra::IBase {
public:
    // Every byte of the stream from its current position to its end.
    virtual void updateFromStream(const zimra::P<zimra::IInStream>& stream) = 0;
    // The text's UTF-8 bytes, without a terminating zero.
    virtual void updateFromString(const zimra::String& text) = 0;
    // The file of the URI text, opened through the global stream manager.
    virtual void updateFromFile(const zimra::String& uri) = 0;
    virtual zimra::P<zimra::IMemoryBlock> getDigest() = 0;
    // The digest as lower-case hexadecimal, two digits per byte, high nibble first.
    virtual zimra::String getDigestString() = 0;
};

}  // namespace minicrypt::hashlib
