// Reads JSON text into variants: objects, arrays, strings, numbers, booleans and null.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "zimra/CParserBase.h"
#include "zimra/IURI.h"
#include "zimra/IVariant.h"
#include "zimra/P.h"
#include "zimra/String.h"

namespace zimra {

// Objects become CVariantMap (a repeated key keeps its last value), arrays CVariantArray, strings
// CVariantString, true and false CVariantBoolean, null (in any mix of letter cases) CVariantNull.
// A number without fraction digits other than zeros and without exponent (or with the exponent 0,
// or 1 without minus) that fits 64 bits becomes CVariantInt64; every other number CVariantDouble,
// the double nearest to the decimal text.
//
// The top level must be an object or an array: whatever comes before its bracket is skipped (a
// byte-order mark, a script prefix) and whatever follows it is not read. Syntax errors throw
// CParseError or CJsonParserError and give no partial result. Nesting deeper than kMaxDepth levels
// is refused with CJsonParserError, so that no text can exhaust the stack.
//
// With doublesByForm, every number written with a decimal point or an exponent becomes a double, so that
// a whole double the JSON printer wrote as "2.0" reads back as the double it was.
//
// One parser may parse any number of texts one after another, on one thread at a time; the
// variants it returns are independent of it.
class CJsonParser : public CParserBase {
public:
    static constexpr int32_t kMaxDepth = 1000;

    explicit CJsonParser(bool doublesByForm = false) : doublesByForm(doublesByForm) {}

    // The top-level value, or null for an empty text.
    P<IVariant> parse(const String& text);
    // The same for the whole text of a file, read through the stream manager and decoded after its
    // byte-order mark (without one, as UTF-8). A missing file raises CFileNotFoundError.
    P<IVariant> parse(const IURI& uri);

protected:
    P<IVariant> parseValue();
    P<IVariant> parseObject();
    P<IVariant> parseArray();
    P<IVariant> parseString();
    P<IVariant> parseNumber();
    P<IVariant> parseBool();
    P<IVariant> parseNull();

private:
    static constexpr size_t kSharedKeySlots = 512;
    static constexpr size_t kSharedNumberSlots = 1024;
    static constexpr size_t kSharedTextSlots = 1024;
    static constexpr size_t kLongestSharedKey = 64;
    static constexpr int64_t kSmallestSharedInteger = -128;
    static constexpr int64_t kLargestSharedInteger = 1023;
    static constexpr size_t kTrueSlot = 0, kFalseSlot = 1, kNullSlot = 2, kFirstIntegerSlot = 3;

    // The text of a string token; keys are shared between the maps of one parse.
    String readString(bool isKey = false);
    // The same, one character at a time through the stream, once the parse no longer reads the text directly.
    String readStringByChars();
    // The character an escape stands for, after the backslash and the given letter.
    void appendEscaped(std::u16string& result, char16_t letter);
    String sharedKey(const char16_t* start, const char16_t* stop);
    // Flags, null and small integers never change, so one object of each value serves a whole parse.
    P<IVariant> sharedValue(size_t slot);
    P<IVariant> sharedInteger(int64_t value);
    // Other numbers and short texts that come again soon after (record fields, enumerations) share their
    // variant too; a slot keeps the last value that came to it.
    P<IVariant> sharedNumber(int64_t integer, double real, bool isReal);
    P<IVariant> sharedText(const char16_t* start, const char16_t* stop);

    // What a nesting level has gathered so far.
    struct Level {
        std::vector<std::pair<String, P<IVariant>>> members;
        std::vector<P<IVariant>> elements;
    };
    static constexpr size_t kKeptLevelCapacity = 1024;
    std::vector<Level>& levels();
    // Lets go of what the parse shared and gathered; the tree keeps its own references.
    void forgetShared() noexcept;

    int32_t depth = 0;
    int32_t deepestLevel = 0;
    std::vector<Level> levelStore;
    bool doublesByForm = false;
    std::string numberText;
    std::vector<String> keys;
    std::vector<P<IVariant>> values;
    struct NumberSlot {
        uint64_t bits = 0;
        bool isReal = false;
        P<IVariant> value;
    };
    std::vector<NumberSlot> numbers;
    struct TextSlot {
        String text;
        P<IVariant> value;
    };
    std::vector<TextSlot> texts;
};

}  // namespace zimra
