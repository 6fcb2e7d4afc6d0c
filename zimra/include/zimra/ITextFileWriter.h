// Writing texts to a file or stream in a chosen encoding, after one byte-order mark.
#pragma once

#include <cstdint>

#include "zimra/IBase.h"
#include "zimra/String.h"

namespace zimra {

class ITextFileWriter : public virtual IBase {
public:
    // Each line of the text followed by CR LF, in one write.
    virtual void writeLine(const String& text) = 0;
    // The pending byte-order mark (with the first call only), then the text.
    virtual void write(const String& text) = 0;
    virtual void flush() = 0;
    // The byte-order-mark kind of CTextFileReader; it also chooses the encoding of later writes.
    virtual void setFileType(int32_t kind) = 0;
};

}  // namespace zimra
