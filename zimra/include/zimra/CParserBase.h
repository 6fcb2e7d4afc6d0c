// The base of the framework's hand-written recursive-descent parsers over a stream of UTF-16 text.
#pragma once

#include <cstdint>

#include "zimra/CObject.h"
#include "zimra/CPeekableInStream.h"
#include "zimra/P.h"

namespace zimra {

// Characters are UTF-16 code units, two bytes each, little-endian. Failures throw CParseError with
// fixed texts that derived parsers and their callers share, so the texts never change.
class CParserBase : public CObject {
public:
    CParserBase() = default;
    ~CParserBase() override;

    // The stream a parse reads; null until a parse begins.
    const P<CPeekableInStream>& getStream() const { return stream; }

protected:
    bool hasMore();
    // The next character, not consumed; "unexpected end of stream" at the end.
    char16_t peek();
    // Consumes count characters.
    void advance(int32_t count);
    // Reads one character, which must be the given one: "unexspected end of stream" at the end,
    // else "Expected char 'c' not found at postion <byte position after the read> - found 'd'".
    void expect(char16_t character);
    // Expects the upper-case form of the character when it comes next, else the lower-case form
    // when that comes, else the character itself.
    void expectCaseless(char16_t character);
    // Consumes tabs, line feeds, carriage returns and spaces; "end of stream found while advancing
    // ignored chars" when nothing follows them.
    void skipIgnored();
    bool peekIsZero();
    bool peekIsDigit();
    bool peekIsNonZeroDigit();
    // 0 to 9 for a digit; otherwise -1, or "not a number value" when strict.
    static int32_t digitValue(char16_t character, bool strict);

    P<CPeekableInStream> stream;
};

}  // namespace zimra
