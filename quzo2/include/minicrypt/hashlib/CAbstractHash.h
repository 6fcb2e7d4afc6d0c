// The text, file and hexadecimal operations of every hash, over the stream and digest ones of each kind.
#pragma once

#include "minicrypt/hashlib/IHash.h"
#include "zimra/CObject.h"

namespace minicrypt::hashlib {

class CAbstractHash : public zimra::CObject, public virtual IHash {
public:
    void updateFromString(const zimra::String& text) override;
    void updateFromFile(const zimra::String& uri) override;
    zimra::String getDigestString() override;
};

}  // namespace minicrypt::hashlib
