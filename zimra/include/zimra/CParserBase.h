// The base of the framework's hand-written recursive-descent parsers over a stream of UTF-16 text.
#pragma once

#include <cstdint>
#include <memory>

#include "zimra/CObject.h"
#include "zimra/CPeekableInStream.h"
#include "zimra/P.h"
#include "zimra/String.h"

namespace zimra {

// Characters are UTF-16 code units, two bytes each, little-endian. Failures throw CParseError with
// fixed texts that derived parsers and their callers share, so the texts never change.
//
// A parse over a whole text (beginText) reads the text's units directly instead of calling the
// stream for every character; the stream stands at the same position when the parse ends
// (endText), and takes over on the rare paths whose failures the stream itself reports. A UTF-8
// text is decoded a window at a time while it is read directly, and as a whole only when the
// stream is needed.
class CParserBase : public CObject {
public:
    CParserBase() = default;
    ~CParserBase() override;

    // The stream a parse reads; null until a parse begins.
    const P<CPeekableInStream>& getStream() const;

protected:
    // Reads the text's units directly from now on; the stream over the text follows when needed.
    void beginText(const String& text);
    // Leaves the stream where the parse stands and ends the direct reading. Throws nothing.
    void endText() noexcept;

    bool hasMore() { return (direct && cursor < length) || hasMoreInStream(); }
    // The next character, not consumed; "unexpected end of stream" at the end.
    char16_t peek() { return direct && cursor < length ? units[cursor] : peekInStream(); }
    // Consumes count characters.
    void advance(int32_t count) {
        if (direct && count >= 0 && count <= length - cursor)
            cursor += count;
        else
            advanceInStream(count);
    }
    // Reads one character; the stream's end-of-stream error at the end.
    char16_t readChar() { return direct && cursor < length ? units[cursor++] : readCharInStream(); }
    // Reads up to count characters, fewer only at the end; the number read.
    int32_t readChars(char16_t* destination, int32_t count);
    // Reads count characters; the stream's end-of-stream error when fewer are left.
    void readCharsFully(char16_t* destination, int32_t count);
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

    // Once the cursor has reached length while direct: moves on to the text's next units, false at its
    // end. Pointers into units are invalid afterwards.
    bool nextUnits();

    mutable P<CPeekableInStream> stream;

    // While direct, the parse stands at units[cursor] of length units; derived parsers may scan ahead
    // there and move the cursor, but never past length. Those units begin at unit unitsStart of the
    // text.
    const char16_t* units = nullptr;
    int32_t length = 0;
    int32_t cursor = 0;
    bool direct = false;
    int64_t unitsStart = 0;

private:
    bool hasMoreInStream();
    char16_t peekInStream();
    void advanceInStream(int32_t count);
    char16_t readCharInStream();
    // Hands the reading back to the stream, positioned where the parse stands.
    void leaveText();
    void leaveTextAt(int64_t position);
    // While direct: copies up to count units from the cursor on, across windows; the number copied.
    int32_t copyUnits(char16_t* destination, int32_t count);
    // Makes the stream over the whole text, at the given byte position.
    void makeStream(int64_t position) const;

    // The text as given, and as UTF-16 units once they are needed as a whole.
    String source;
    mutable String wide;
    // The byte position of a stream not made yet, else -1.
    mutable int64_t pendingPosition = -1;
    // The UTF-8 bytes still to decode into the window, while a UTF-8 text is read directly.
    const uint8_t* utf8 = nullptr;
    int32_t utf8Length = 0;
    int32_t utf8Next = 0;
    std::unique_ptr<char16_t[]> window;
};

}  // namespace zimra
