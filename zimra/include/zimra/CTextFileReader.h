// Reads a whole text file or stream, recognises its byte-order mark and serves the text line by line.
#pragma once

#include <cstdint>

#include "zimra/CObject.h"
#include "zimra/CStringLineTokenizerEnum.h"
#include "zimra/IInStream.h"
#include "zimra/ITextFileReader.h"
#include "zimra/IURI.h"
#include "zimra/P.h"
#include "zimra/String.h"

namespace zimra {

// The whole source is decoded when the reader is made; the source is kept but never read again (nor
// closed). A byte-order mark decides the decoding; the encoding given is used only for text without one.
// UTF-8, UTF-16 and UTF-32 in both byte orders, UTF-7 and GB-18030 are decoded; a text marked as UTF-1,
// UTF-EBCDIC, SCSU or BOCU-1 cannot be, and is refused with CFileError rather than read as garbage.
// Invalid byte sequences become U+FFFD.
class CTextFileReader : public CObject, public virtual ITextFileReader {
public:
    // Byte-order-mark kinds.
    static constexpr int32_t kNoMark = 0;
    static constexpr int32_t kMarkUtf8 = 1;
    static constexpr int32_t kMarkUtf16BE = 2;
    static constexpr int32_t kMarkUtf16LE = 3;
    static constexpr int32_t kMarkUtf32BE = 4;
    static constexpr int32_t kMarkUtf32LE = 5;
    static constexpr int32_t kMarkUtf7 = 6;
    static constexpr int32_t kMarkUtf1 = 7;
    static constexpr int32_t kMarkUtfEbcdic = 8;
    static constexpr int32_t kMarkScsu = 9;
    static constexpr int32_t kMarkBocu1 = 10;
    static constexpr int32_t kMarkGb18030 = 11;

    // Text encodings of text without a mark. The code page of files is UTF-8 on this platform.
    static constexpr int32_t kEncodingCodePage = 0;
    static constexpr int32_t kEncodingLatin1 = 1;
    static constexpr int32_t kEncodingUtf8 = 2;
    static constexpr int32_t kEncodingUtf16LE = 3;
    // Little-endian UTF-32, up to the first zero character.
    static constexpr int32_t kEncodingUtf32 = 4;

    // Opens the URI through the global stream manager (shared for reading and writing); a missing file
    // gives the manager's CFileNotFoundError.
    CTextFileReader(const IURI& uri, int32_t encoding);
    CTextFileReader(const P<IInStream>& source, int32_t encoding);
    ~CTextFileReader() override;

    bool hasMoreLines() override;
    void rewind() override;
    String readLine() override;
    String readRemaining() override;
    int32_t getLineCount() override;
    String getText() override;

    // The kind of the mark at the start of count (up to 4) bytes; kNoMark when there is none. UTF-7 is
    // only taken for its whole four-byte signature, so that text beginning with "+/" stays text.
    static int32_t detectByteOrderMark(const uint8_t* bytes, int32_t count);
    // The bytes of a mark kind's mark (the UTF-7 mark counts its first two), 0 for kNoMark.
    static int32_t getMarkLength(int32_t kind);

private:
    void load(int32_t encoding);

    String text;
    P<IInStream> source;
    P<CStringLineTokenizerEnum> lines;
};

}  // namespace zimra
