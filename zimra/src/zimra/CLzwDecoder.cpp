// The LZW decoder: variable-width codes with clear and end codes, table built as it decodes.
#include "zimra/CLzwDecoder.h"

#include "zimra/CFileCorruptedError.h"
#include "zimra/CInvalidArgError.h"
#include "zimra/CInvalidObjectStateError.h"

namespace zimra {

namespace {

int32_t bitLength(uint32_t value) {
    int32_t bits = 0;
    while (value) {
        ++bits;
        value >>= 1;
    }
    return bits > 0 ? bits : 1;
}

}  // namespace

CLzwDecoder::CLzwDecoder(int32_t maxCodeBits, int32_t largestLiteral, int32_t initialBits, int32_t outputBits)
    : maxCodeBits(maxCodeBits), reader(nullptr, 0, 2, 0) {
    // Entries pack the prefix code above the literal bits into 32 bits.
    if (maxCodeBits < 1 || maxCodeBits > 16)
        throw CInvalidArgError(String("maxCodeBits"), String("CLzwDecoder"));
    tableSize = 1 << maxCodeBits;
    if (largestLiteral < 0 || largestLiteral > tableSize - 3)
        throw CInvalidArgError(String("largestLiteral"), String("CLzwDecoder"));
    literalBits = bitLength(static_cast<uint32_t>(largestLiteral));
    literalMask = (1u << literalBits) - 1;
    clearCode = largestLiteral + 1;
    endCode = largestLiteral + 2;
    initialDefined = largestLiteral + 3;

    if (initialBits > 0) {
        initialCodeBits = initialBits;
    } else {
        initialCodeBits = literalBits == 1 ? 2 : literalBits;
        if (largestLiteral + 2 >= (1 << literalBits) + 1)
            ++initialCodeBits;
    }
    if (initialCodeBits > maxCodeBits)
        throw CInvalidArgError(String("initialCodeBits"), String("CLzwDecoder"));

    if (outputBits == -1)
        outputBits = literalBits;
    if (outputBits < 0 || outputBits > 64)
        throw CInvalidArgError(String("outputBits"), String("CLzwDecoder"));
    this->outputBits = outputBits;

    table.resize(static_cast<size_t>(tableSize));
    stringStack.resize(static_cast<size_t>(tableSize));
    for (int32_t i = 0; i < initialDefined; ++i)
        table[static_cast<size_t>(i)] = static_cast<uint32_t>(i);
    clearTable();
}

void CLzwDecoder::clearTable() {
    defined = initialDefined;
    codeBits = initialCodeBits;
    codeMask = (1u << codeBits) - 1;
    previousCode = -1;
}

void CLzwDecoder::addEntry(int32_t prefixCode, int32_t symbol) {
    table[static_cast<size_t>(defined)] = (static_cast<uint32_t>(prefixCode + 1) << literalBits) |
                                          static_cast<uint32_t>(symbol);
    ++defined;
    if (defined > static_cast<int32_t>(codeMask) && codeBits < maxCodeBits) {
        ++codeBits;
        codeMask = codeMask * 2 + 1;
    }
}

void CLzwDecoder::emit(int32_t code, bool setFirstSymbol) {
    // Walk the prefix chain down to the string's first symbol, then write the symbols in order. Every entry's
    // prefix is an earlier code, so a chain has at most one step per table entry. The table's facts are held
    // in locals: the stack stores could otherwise alias them and force a reload at every step.
    const uint32_t* entries = table.data();
    uint32_t* stack = stringStack.data();
    const int32_t limit = defined;
    const int32_t maxDepth = tableSize;
    const int32_t shift = literalBits;
    const uint32_t mask = literalMask;
    int32_t depth = 0;
    for (;;) {
        if (code < 0 || code >= limit || depth == maxDepth)
            throw CFileCorruptedError();
        const uint32_t entry = entries[code];
        stack[depth++] = entry & mask;
        const uint32_t prefix = entry >> shift;
        if (prefix == 0)
            break;
        code = static_cast<int32_t>(prefix) - 1;
    }
    if (setFirstSymbol)
        firstSymbol = static_cast<int32_t>(stack[depth - 1]);
    writer->writeReversed(stack, depth, outputBits);
    emitted += depth;
}

int32_t CLzwDecoder::decode(int32_t limit) {
    if (!writer)
        throw CInvalidObjectStateError(String("no bit writer set"));
    emitted = 0;
    endSeen = false;
    while ((reader.getBitPosition() + codeBits + 7) / 8 <= limit) {
        const int32_t code = static_cast<int32_t>(reader.readBits(codeBits));
        if (code == endCode) {
            endSeen = true;
            break;
        }
        if (code == clearCode) {
            clearTable();
            continue;
        }
        if (code < defined) {
            emit(code, true);
            if (previousCode >= 0 && defined < tableSize)
                addEntry(previousCode, firstSymbol);
        } else if (code == defined && previousCode >= 0) {
            // The code being defined right now: the previous string plus its own first symbol.
            if (defined < tableSize)
                addEntry(previousCode, firstSymbol);
            emit(code, false);
        } else {
            // Beyond the next free entry, or the next free entry with no previous string to build it from.
            throw CFileCorruptedError();
        }
        previousCode = code;
    }
    return emitted;
}

}  // namespace zimra
