// Reads JSON text into variants by recursive descent over the parser base's character stream.
#include "zimra/CJsonParser.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <climits>
#include <cmath>
#include <new>
#include <typeinfo>
#include <iterator>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "zimra/CJsonParserError.h"
#include "zimra/CParseError.h"
#include "zimra/CTextFileReader.h"
#include "zimra/CVariantArray.h"
#include "zimra/CVariantBoolean.h"
#include "zimra/CVariantDouble.h"
#include "zimra/CVariantInt64.h"
#include "zimra/CVariantMap.h"
#include "zimra/CVariantNull.h"
#include "zimra/CVariantString.h"
#include "zimra/CWCharString.h"
#include "zimra/Create.h"
#include "zimra/StringConversion.h"
#include "zimra/TypeName.h"

namespace zimra {

namespace {

// A parsed text keeps its units in the same heap block as the string object: a document holds millions of
// short texts, and each would otherwise cost a second block. It answers as the UTF-16 storage class it
// extends, its own description included.
class JsonParsedText final : public CWCharString {
public:
    static String make(const char16_t* units, size_t count) {
        if (count > static_cast<size_t>(INT32_MAX / 2 - 1))
            return fromWChar(units, static_cast<int32_t>(count));
        const size_t bytes = count * sizeof(char16_t);
        void* block = ::operator new(sizeof(JsonParsedText) + bytes + sizeof(char16_t));
        auto* text = reinterpret_cast<char16_t*>(static_cast<unsigned char*>(block) + sizeof(JsonParsedText));
        std::char_traits<char16_t>::copy(text, units, count);
        text[count] = 0;
        try {
            return String(P<IString>::adopt(new (block) JsonParsedText(text, static_cast<int32_t>(bytes))));
        } catch (...) {
            ::operator delete(block);
            throw;
        }
    }

    static void operator delete(void* block) { ::operator delete(block); }

    String toString() const override {
        const std::string description = getTypeName(typeid(CWCharString)) + " object";
        return fromUTF8(description.data(), static_cast<int32_t>(description.size()));
    }

private:
    JsonParsedText(const char16_t* text, int32_t bytes) : CWCharString(text, bytes, -1, CString::kReference) {
        // The units are zero-terminated in the block, as a copied text's are.
        terminated = true;
    }
};

String textOf(const char16_t* units, size_t count) {
    if (count == 0)
        return String(u"");
    return JsonParsedText::make(units, count);
}

String textOf(const std::u16string& units) { return textOf(units.data(), units.size()); }

int hexValue(char16_t c) {
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

// Adds a decimal digit to a magnitude; false when the result would not fit.
bool addDigit(uint64_t& value, int digit) {
    if (value > (std::numeric_limits<uint64_t>::max() - static_cast<uint64_t>(digit)) / 10)
        return false;
    value = value * 10 + static_cast<uint64_t>(digit);
    return true;
}

// Keeps the nesting count right however a level is left.
class DepthGuard {
public:
    explicit DepthGuard(int32_t& depth) : depth(depth) {
        if (++depth > CJsonParser::kMaxDepth) {
            --depth;
            throw CJsonParserError(String("nesting deeper than 1000 levels"));
        }
    }
    ~DepthGuard() { --depth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

private:
    int32_t& depth;
};

}  // namespace

P<IVariant> CJsonParser::parse(const String& text) {
    if (text->isEmpty())
        return nullptr;
    beginText(text);
    depth = 0;
    P<IVariant> result;
    // What the parse shared is the tree's alone once the parse ends.
    struct SharedForgotten {
        CJsonParser& parser;
        ~SharedForgotten() { parser.forgetShared(); }
    } forget{*this};
    try {
        // Anything before the top-level bracket is skipped: a byte-order mark, a script prefix.
        for (char16_t next = peek(); next != u'{' && next != u'['; next = peek())
            advance(1);
        result = peek() == u'{' ? parseObject() : parseArray();
    } catch (...) {
        endText();
        throw;
    }
    endText();
    return result;
}

P<IVariant> CJsonParser::parse(const IURI& uri) {
    return parse(CTextFileReader(uri, CTextFileReader::kEncodingCodePage).getText());
}

P<IVariant> CJsonParser::parseValue() {
    skipIgnored();
    const char16_t next = peek();
    switch (next) {
    case u'"':
        return parseString();
    case u't':
    case u'f':
    case u'T':
    case u'F':
        return parseBool();
    case u'n':
    case u'N':
        return parseNull();
    case u'[':
        return parseArray();
    case u'{':
        return parseObject();
    default:
        if (next == u'-' || (next >= u'0' && next <= u'9'))
            return parseNumber();
        throw CJsonParserError(String("unknown object for parse value"));
    }
}

P<IVariant> CJsonParser::parseObject() {
    DepthGuard level(depth);
    skipIgnored();
    expect(u'{');
    P<CVariantMap> map = create<CVariantMap>();
    skipIgnored();
    if (peek() == u'}') {
        advance(1);
        return map;
    }
    // Members gather at this level and go into the map in one piece, sorted once.
    std::vector<std::pair<String, P<IVariant>>>& members = levels()[static_cast<size_t>(depth)].members;
    members.clear();
    for (;;) {
        skipIgnored();
        String key = readString(true);
        skipIgnored();
        expect(u':');
        skipIgnored();
        P<IVariant> value = parseValue();
        members.emplace_back(std::move(key), std::move(value));
        skipIgnored();
        if (peek() == u',') {
            advance(1);
            continue;
        }
        skipIgnored();
        expect(u'}');
        map->adoptMembers(members);
        return map;
    }
}

P<IVariant> CJsonParser::parseArray() {
    DepthGuard level(depth);
    skipIgnored();
    expect(u'[');
    skipIgnored();
    P<CVariantArray> array = create<CVariantArray>();
    if (peek() == u']') {
        advance(1);
        return array;
    }
    // Elements gather at this level, so that the array is made once at its final size.
    std::vector<P<IVariant>>& elements = levels()[static_cast<size_t>(depth)].elements;
    elements.clear();
    for (;;) {
        elements.push_back(parseValue());
        skipIgnored();
        if (peek() == u',') {
            advance(1);
            continue;
        }
        expect(u']');
        array->elements.assign(std::make_move_iterator(elements.begin()), std::make_move_iterator(elements.end()));
        elements.clear();
        return array;
    }
}

std::vector<CJsonParser::Level>& CJsonParser::levels() {
    // Sized once, so that references to one level stay valid while deeper levels are used.
    if (levelStore.empty())
        levelStore.resize(static_cast<size_t>(kMaxDepth) + 1);
    deepestLevel = std::max(deepestLevel, depth);
    return levelStore;
}

void CJsonParser::forgetShared() noexcept {
    keys.clear();
    values.clear();
    numbers.clear();
    texts.clear();
    // Levels keep small buffers for the next parse; what a large document left is given back.
    for (int32_t i = 0; i <= deepestLevel && static_cast<size_t>(i) < levelStore.size(); ++i) {
        Level& level = levelStore[static_cast<size_t>(i)];
        level.members.clear();
        level.elements.clear();
        if (level.members.capacity() > kKeptLevelCapacity)
            std::vector<std::pair<String, P<IVariant>>>().swap(level.members);
        if (level.elements.capacity() > kKeptLevelCapacity)
            std::vector<P<IVariant>>().swap(level.elements);
    }
    deepestLevel = 0;
}

P<IVariant> CJsonParser::parseString() {
    skipIgnored();
    if (direct && cursor < length && units[cursor] == u'"') {
        // A short text without escapes inside the units at hand: shared with its earlier occurrences.
        const char16_t* const start = units + cursor + 1;
        const char16_t* const limit = units + std::min<int64_t>(length, cursor + 1 + int64_t{kLongestSharedKey});
        const char16_t* stop = start;
        while (stop != limit && *stop != u'"' && *stop != u'\\')
            ++stop;
        if (stop != limit && *stop == u'"' && stop != start) {
            cursor = static_cast<int32_t>(stop + 1 - units);
            return sharedText(start, stop);
        }
    }
    return create<CVariantString>(readString());
}

String CJsonParser::readString(bool isKey) {
    skipIgnored();
    expect(u'"');
    if (peek() == u'"') {
        advance(1);
        return String(u"");
    }
    if (!direct)
        return readStringByChars();
    std::u16string result;
    for (;;) {
        // Units that stand for themselves are taken a run at a time, up to the quotation mark or backslash.
        const char16_t* const start = units + cursor;
        const char16_t* const end = units + length;
        const char16_t* stop = start;
        while (stop != end && *stop != u'"' && *stop != u'\\')
            ++stop;
        cursor = static_cast<int32_t>(stop - units);
        if (stop == end) {
            // The text goes on in the next units, or it ends inside the string.
            result.append(start, stop);
            if (nextUnits())
                continue;
            throw CParseError(String("unexpected end of stream"));
        }
        if (*stop == u'"') {
            ++cursor;
            if (result.empty())
                return isKey ? sharedKey(start, stop) : textOf(start, static_cast<size_t>(stop - start));
            result.append(start, stop);
            return isKey ? sharedKey(result.data(), result.data() + result.size()) : textOf(result);
        }
        result.append(start, stop);
        ++cursor;
        if (cursor == length && !nextUnits())
            throw CJsonParserError(String("unexspected end of stream"));
        appendEscaped(result, units[cursor++]);
    }
}

String CJsonParser::readStringByChars() {
    std::u16string result;
    bool escaped = false;
    while (hasMore()) {
        const char16_t character = readChar();
        if (!escaped) {
            if (character == u'\\') {
                escaped = true;
                continue;
            }
            result += character;
        } else {
            escaped = false;
            appendEscaped(result, character);
        }
        if (peek() == u'"') {
            expect(u'"');
            return textOf(result);
        }
    }
    throw CJsonParserError(String("unexspected end of stream"));
}

void CJsonParser::appendEscaped(std::u16string& result, char16_t character) {
    switch (character) {
    case u'"':
    case u'/':
    case u'\\':
        result += character;
        break;
    case u'b':
        result += u'\b';
        break;
    case u'f':
        result += u'\f';
        break;
    case u'n':
        result += u'\n';
        break;
    case u'r':
        result += u'\r';
        break;
    case u't':
        result += u'\t';
        break;
    case u'u':
    case u'U': {
        char16_t digits[4];
        if (readChars(digits, 4) < 4)
            throw CJsonParserError(String("stream size to small for reading unicode char"));
        uint32_t unit = 0;
        for (char16_t digit : digits) {
            const int value = hexValue(digit);
            if (value < 0)
                throw CJsonParserError(String("could not parse unicode escaped string"));
            unit = unit * 16 + static_cast<uint32_t>(value);
        }
        // Surrogate pairs arrive as two escapes, one code unit each.
        result += static_cast<char16_t>(unit);
        break;
    }
    default: {
        std::u16string message = u"unknown char in excaped string: ";
        message += character;
        throw CJsonParserError(textOf(message));
    }
    }
}

// Records repeat their keys: each distinct short key is made once per parse and shared by every map.
String CJsonParser::sharedKey(const char16_t* start, const char16_t* stop) {
    const auto count = static_cast<size_t>(stop - start);
    if (count > kLongestSharedKey)
        return textOf(start, count);
    uint32_t hash = 2166136261u;
    for (const char16_t* at = start; at != stop; ++at)
        hash = (hash ^ *at) * 16777619u;
    if (keys.empty())
        keys.resize(kSharedKeySlots);
    String& slot = keys[hash & (kSharedKeySlots - 1)];
    const IString& known = *slot;
    if (known.getByteLength() == static_cast<int32_t>(count * 2) && !known.isNull() &&
        std::char_traits<char16_t>::compare(reinterpret_cast<const char16_t*>(known.getData()), start, count) == 0)
        return slot;
    slot = textOf(start, count);
    return slot;
}

P<IVariant> CJsonParser::parseNumber() {
    // The number is copied as it is read into the plain form the conversion reads: sign, integer digits
    // (at least one), the fraction when it has digits, the exponent when there is one.
    std::string& text = numberText;
    text.clear();
    const auto nextIs = [this](char16_t c) { return hasMore() && peek() == c; };
    bool nonZeroDigit = false;
    const auto takeDigits = [&] {
        while (peekIsDigit()) {
            const char digit = static_cast<char>(peek());
            nonZeroDigit = nonZeroDigit || digit != '0';
            text += digit;
            advance(1);
        }
    };
    const bool negative = nextIs(u'-');
    if (negative) {
        advance(1);
        text += '-';
    }
    const size_t integerStart = text.size();
    if (peekIsZero()) {
        text += '0';
        advance(1);
    } else if (peekIsNonZeroDigit()) {
        takeDigits();
    }
    const size_t integerEnd = text.size();
    if (integerEnd == integerStart)
        text += '0';
    bool wholeFraction = true;
    const bool hasPoint = nextIs(u'.');
    if (hasPoint) {
        advance(1);
        text += '.';
        const bool before = nonZeroDigit;
        nonZeroDigit = false;
        takeDigits();
        wholeFraction = !nonZeroDigit;
        nonZeroDigit = nonZeroDigit || before;
        if (text.back() == '.')
            text.pop_back();
    }
    bool hasExponent = false;
    bool exponentNegative = false;
    // The exponent's size decides the kind; beyond any double's range its exact size no longer matters.
    uint64_t exponent = 0;
    if (nextIs(u'e') || nextIs(u'E')) {
        hasExponent = true;
        advance(1);
        exponentNegative = nextIs(u'-');
        if (exponentNegative)
            advance(1);
        if (nextIs(u'+'))
            advance(1);
        text += exponentNegative ? "e-" : "e";
        const size_t exponentStart = text.size();
        bool saturated = false;
        while (peekIsDigit()) {
            const char digit = static_cast<char>(peek());
            text += digit;
            advance(1);
            if (!saturated && (!addDigit(exponent, digit - '0') || exponent > 1000000)) {
                exponent = 1000000;
                saturated = true;
            }
        }
        if (text.size() == exponentStart)
            text += '0';
    }

    const bool writtenAsDouble = doublesByForm && (hasPoint || hasExponent);
    if (!writtenAsDouble && wholeFraction && (exponent == 0 || (exponent == 1 && !exponentNegative))) {
        uint64_t magnitude = 0;
        bool fits = true;
        for (size_t i = integerStart; i < integerEnd && fits; ++i)
            fits = addDigit(magnitude, text[i] - '0');
        if (exponent == 1)
            fits = fits && addDigit(magnitude, 0);
        const uint64_t limit = static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) + (negative ? 1 : 0);
        if (fits && magnitude <= limit) {
            const int64_t value = negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
            if (value >= kSmallestSharedInteger && value <= kLargestSharedInteger)
                return sharedInteger(value);
            return sharedNumber(value, 0, false);
        }
    }

    // The double nearest to the decimal text, as the JSON printer's shortest forms need to read back.
    double value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        value = !nonZeroDigit || exponentNegative ? 0.0 : std::numeric_limits<double>::infinity();
        if (negative)
            value = -value;
    }
    return sharedNumber(0, value, true);
}

P<IVariant> CJsonParser::parseBool() {
    peek();
    char16_t letters[4];
    readCharsFully(letters, 4);
    const std::u16string_view word(letters, 4);
    if (word == u"true")
        return sharedValue(kTrueSlot);
    if (word == u"fals" && peek() == u'e') {
        advance(1);
        return sharedValue(kFalseSlot);
    }
    throw CJsonParserError(String("could not parse boolean value"));
}

P<IVariant> CJsonParser::parseNull() {
    try {
        for (char16_t letter : {u'n', u'u', u'l', u'l'})
            expectCaseless(letter);
    } catch (const CParseError& error) {
        throw CJsonParserError(error.getMessage());
    }
    return sharedValue(kNullSlot);
}

P<IVariant> CJsonParser::sharedValue(size_t slot) {
    if (values.empty())
        values.resize(kFirstIntegerSlot + static_cast<size_t>(kLargestSharedInteger - kSmallestSharedInteger + 1));
    P<IVariant>& value = values[slot];
    if (!value) {
        if (slot == kTrueSlot || slot == kFalseSlot)
            value = create<CVariantBoolean>(slot == kTrueSlot);
        else if (slot == kNullSlot)
            value = create<CVariantNull>();
        else
            value = create<CVariantInt64>(static_cast<int64_t>(slot - kFirstIntegerSlot) + kSmallestSharedInteger);
    }
    return value;
}

P<IVariant> CJsonParser::sharedNumber(int64_t integer, double real, bool isReal) {
    const uint64_t bits = isReal ? std::bit_cast<uint64_t>(real) : static_cast<uint64_t>(integer);
    if (numbers.empty())
        numbers.resize(kSharedNumberSlots);
    NumberSlot& slot = numbers[((bits * 0x9E3779B97F4A7C15ull) >> 54 ^ (isReal ? 1u : 0u)) & (kSharedNumberSlots - 1)];
    if (!slot.value || slot.bits != bits || slot.isReal != isReal) {
        slot.value = isReal ? P<IVariant>(create<CVariantDouble>(real)) : P<IVariant>(create<CVariantInt64>(integer));
        slot.bits = bits;
        slot.isReal = isReal;
    }
    return slot.value;
}

P<IVariant> CJsonParser::sharedText(const char16_t* start, const char16_t* stop) {
    const auto count = static_cast<size_t>(stop - start);
    uint32_t hash = 2166136261u;
    for (const char16_t* at = start; at != stop; ++at)
        hash = (hash ^ *at) * 16777619u;
    if (texts.empty())
        texts.resize(kSharedTextSlots);
    TextSlot& slot = texts[hash & (kSharedTextSlots - 1)];
    const IString& known = *slot.text;
    if (slot.value && known.getByteLength() == static_cast<int32_t>(count * 2) &&
        std::char_traits<char16_t>::compare(reinterpret_cast<const char16_t*>(known.getData()), start, count) == 0)
        return slot.value;
    slot.text = textOf(start, count);
    slot.value = create<CVariantString>(slot.text);
    return slot.value;
}

P<IVariant> CJsonParser::sharedInteger(int64_t value) {
    return sharedValue(kFirstIntegerSlot + static_cast<size_t>(value - kSmallestSharedInteger));
}

}  // namespace zimra
