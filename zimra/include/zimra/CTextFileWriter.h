// Writes texts to a file or output stream in a chosen encoding, preceded once by a byte-order mark.
#pragma once

#include <cstdint>

#include "zimra/CObject.h"
#include "zimra/IOutStream.h"
#include "zimra/ITextFileWriter.h"
#include "zimra/IURI.h"
#include "zimra/P.h"
#include "zimra/String.h"

namespace zimra {

// Mark kinds and encodings are those of CTextFileReader. Only the UTF-8 and UTF-16 little-endian marks can
// be written; the first write with any other kind set throws, and later writes go on without a mark. The
// code page of files is UTF-8 on this platform, UTF-32 is written little-endian. Destruction flushes the
// stream but does not close it.
class CTextFileWriter : public CObject, public virtual ITextFileWriter {
public:
    // Creates the file anew through the global stream manager (an existing one is truncated); the text
    // is UTF-8 after the UTF-8 mark.
    CTextFileWriter(const IURI& uri, bool flushAfterWrite);
    // UTF-8 without a mark.
    CTextFileWriter(const P<IOutStream>& out, bool flushAfterWrite);
    ~CTextFileWriter() override;

    void writeLine(const String& text) override;
    void write(const String& text) override;
    void flush() override;
    void setFileType(int32_t kind) override;

private:
    P<IOutStream> out;
    bool flushAfterWrite;
    bool markWritten = false;
    int32_t markKind;
    int32_t encoding;
};

}  // namespace zimra
