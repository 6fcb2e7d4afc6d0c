// Reading a whole text file, whatever byte-order mark it starts with, line by line.
#pragma once

#include <cstdint>

#include "zimra/IBase.h"
#include "zimra/String.h"

namespace zimra {

class ITextFileReader : public virtual IBase {
public:
    virtual bool hasMoreLines() = 0;
    // The line cursor returns to the first line.
    virtual void rewind() = 0;
    // The next line without its line break; CException when none is left.
    virtual String readLine() = 0;
    // The remaining lines joined by line feeds; empty lines before the first non-empty one drop out.
    virtual String readRemaining() = 0;
    // The lines of the whole text, wherever the cursor stands.
    virtual int32_t getLineCount() = 0;
    // The whole decoded text.
    virtual String getText() = 0;
};

}  // namespace zimra
