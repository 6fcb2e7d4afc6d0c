// Decodes variable-width LZW codes (as in GIF) read through a bit reader into symbols for a bit writer.
#pragma once

#include <cstdint>
#include <vector>

#include "zimra/CBitReader.h"
#include "zimra/CBitWriter.h"
#include "zimra/P.h"

namespace zimra {

// Keeps its table, width and previous code between decode calls, so compressed data can be fed in pieces:
// re-point the reader at each piece and call decode with the bytes available. Codes are read least
// significant bit first.
class CLzwDecoder {
public:
    // maxCodeBits 1 to 16; largestLiteral at least 0 and with its clear and end codes below 2^maxCodeBits;
    // an initial width of 0 or less is derived from the literals; outputBits -1 writes each symbol with
    // the literals' bit count. Other values throw CInvalidArgError.
    CLzwDecoder(int32_t maxCodeBits, int32_t largestLiteral, int32_t initialCodeBits = 0, int32_t outputBits = -1);

    CBitReader& getReader() { return reader; }
    void setWriter(const P<CBitWriter>& writer) { this->writer = writer; }
    const P<CBitWriter>& getWriter() const { return writer; }

    // Decodes the codes that lie wholly within the first `limit` bytes of the reader's buffer, up to an end
    // code; returns the symbols emitted by this call. Codes that do not fit the table throw
    // CFileCorruptedError.
    int32_t decode(int32_t limit);

    int32_t getCodeBits() const { return codeBits; }
    // True when the last decode call stopped right behind an end code (a further call resumes after it).
    bool stoppedAtEndCode() const { return endSeen; }

private:
    void clearTable();
    void addEntry(int32_t prefixCode, int32_t symbol);
    void emit(int32_t code, bool setFirstSymbol);

    std::vector<uint32_t> table;  // ((prefix code + 1) << literalBits) | last symbol
    std::vector<uint32_t> stringStack;
    int32_t defined = 0;
    int32_t tableSize = 0;
    int32_t maxCodeBits = 0;
    int32_t literalBits = 0;
    uint32_t literalMask = 0;
    int32_t initialCodeBits = 0;
    int32_t codeBits = 0;
    uint32_t codeMask = 0;
    int32_t clearCode = 0;
    int32_t endCode = 0;
    int32_t initialDefined = 0;
    int32_t emitted = 0;
    int32_t firstSymbol = -1;
    int32_t previousCode = -1;
    bool endSeen = false;
    int32_t outputBits = 0;
    CBitReader reader;
    P<CBitWriter> writer;
};

}  // namespace zimra
