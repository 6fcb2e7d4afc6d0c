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

#include "CKeptWideText.h"
#include "zimra/CJsonParserError.h"
#include "zimra/CObjectArena.h"
#include "zimra/CParseError.h"
#include "zimra/CTextFileReader.h"
#include "zimra/CUTF16CharEncoding.h"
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
class JsonParsedText final : public CKeptWideText {
public:
    // Placed by the arena when it has room for it, else in a heap block of its own.
    static String make(const char16_t* units, size_t count, CObjectArena* arena) {
        if (count > static_cast<size_t>(INT32_MAX / 2 - 1))
            return fromWChar(units, static_cast<int32_t>(count));
        const size_t bytes = count * sizeof(char16_t);
        const size_t blockBytes = sizeof(JsonParsedText) + bytes + sizeof(char16_t);
        void* place = arena ? arena->allocate(blockBytes) : nullptr;
        void* block = place ? place : ::operator new(blockBytes);
        auto* text = reinterpret_cast<char16_t*>(static_cast<unsigned char*>(block) + sizeof(JsonParsedText));
        std::char_traits<char16_t>::copy(text, units, count);
        text[count] = 0;
        JsonParsedText* made = nullptr;
        try {
            made = new (block) JsonParsedText(text, static_cast<int32_t>(bytes));
        } catch (...) {
            if (!place)
                ::operator delete(block);
            throw;
        }
        if (place)
            arena->adopt(*made);
        return String(P<IString>::adopt(made));
    }

    static void operator delete(void* block) { ::operator delete(block); }

private:
    JsonParsedText(const char16_t* text, int32_t bytes) : CKeptWideText(text, bytes) {}
};

String textOf(const char16_t* units, size_t count, CObjectArena* arena = nullptr) {
    if (count == 0)
        return String(u"");
    return JsonParsedText::make(units, count, arena);
}

String textOf(const std::u16string& units, CObjectArena* arena = nullptr) {
    return textOf(units.data(), units.size(), arena);
}

// FNV-1a over the units: the slot of a shared key or text.
uint32_t hashOf(const char16_t* start, const char16_t* stop) {
    uint32_t hash = 2166136261u;
    for (const char16_t* at = start; at != stop; ++at)
        hash = (hash ^ *at) * 16777619u;
    return hash;
}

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
        ~SharedForgotten() {
            parser.forgetShared();
            parser.arena.close();
        }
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
    skipSpace();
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
    DepthGuard nesting(depth);
    skipSpace();
    expectNext(u'{');
    skipSpace();
    if (peek() == u'}') {
        advance(1);
        return arena.make<CVariantMap>();
    }
    // Members gather at this level and go into the map in one piece, sorted once.
    Level& level = levels()[static_cast<size_t>(depth)];
    std::vector<std::pair<String, P<IVariant>>>& members = level.members;
    members.clear();
    for (;;) {
        skipSpace();
        P<IString> known = readKnownKey(level, members.size());
        String key = known ? String(std::move(known)) : readString(true);
        skipSpace();
        expectNext(u':');
        skipSpace();
        P<IVariant> value = parseValue();
        members.emplace_back(std::move(key), std::move(value));
        skipSpace();
        if (peek() == u',') {
            advance(1);
            continue;
        }
        skipSpace();
        expectNext(u'}');
        // Made last, at its final size, so that the map and its entries share one place.
        const uint32_t* order = keyOrder(level);
        const size_t kept = order ? members.size() : CVariantMap::settleMembers(members);
        P<CVariantMap> map = kept <= CVariantMap::kMostInVector
                                 ? arena.makeWithRoom<CVariantMap, CVariantMap::Entry>(kept)
                                 : arena.make<CVariantMap>();
        map->adoptSettled(members, order);
        return map;
    }
}

P<IVariant> CJsonParser::parseArray() {
    DepthGuard nesting(depth);
    skipSpace();
    expectNext(u'[');
    skipSpace();
    if (peek() == u']') {
        advance(1);
        return arena.make<CVariantArray>();
    }
    // Elements gather at this level, so that the array is made once at its final size.
    std::vector<P<IVariant>>& elements = levels()[static_cast<size_t>(depth)].elements;
    elements.clear();
    for (;;) {
        elements.push_back(parseValue());
        skipSpace();
        if (peek() == u',') {
            advance(1);
            continue;
        }
        expectNext(u']');
        P<CVariantArray> array = arena.makeWithRoom<CVariantArray, P<IVariant>>(elements.size());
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

void CJsonParser::KnownText::hold(const P<IString>& held) {
    text.reset(held);
    units = nullptr;
    count = 0;
    if (held && !held->isNull() && held->isEncoding(CUTF16CharEncoding::kTag)) {
        units = reinterpret_cast<const char16_t*>(held->getData());
        count = static_cast<size_t>(held->getByteLength()) / sizeof(char16_t);
    }
}

const uint32_t* CJsonParser::keyOrder(Level& level) {
    auto& members = level.members;
    const size_t count = members.size();
    bool same = level.orderedKeys.size() == count;
    for (size_t i = 0; same && i < count; ++i)
        same = level.orderedKeys[i].text.get() == members[i].first.get();
    if (same)
        return level.order.data();
    level.orderedKeys.clear();
    level.order.resize(count);
    for (uint32_t i = 0; i < count; ++i)
        level.order[i] = i;
    const CVariantMap::KeyOrder before;
    const auto byKey = [&](uint32_t a, uint32_t b) { return before(members[a].first, members[b].first); };
    // As the map's own settling sorts: stable, by insertion while objects are small.
    if (count <= CVariantMap::kMostInVector) {
        for (size_t i = 1; i < count; ++i) {
            const uint32_t moving = level.order[i];
            size_t j = i;
            for (; j > 0 && byKey(moving, level.order[j - 1]); --j)
                level.order[j] = level.order[j - 1];
            level.order[j] = moving;
        }
    } else {
        std::stable_sort(level.order.begin(), level.order.end(), byKey);
    }
    // A repeated key is settled by the map itself, and remembers nothing.
    for (size_t i = 1; i < count; ++i) {
        if (!byKey(level.order[i - 1], level.order[i]))
            return nullptr;
    }
    level.orderedKeys.reserve(count);
    for (const auto& member : members) {
        Level::KnownKey& known = level.orderedKeys.emplace_back();
        known.hold(member.first.getPointer());
        known.plain = known.units &&
                      std::u16string_view(known.units, known.count).find_first_of(u"\"\\") == std::u16string_view::npos;
    }
    return level.order.data();
}

P<IString> CJsonParser::readKnownKey(Level& level, size_t index) {
    if (!direct || index >= level.orderedKeys.size())
        return nullptr;
    Level::KnownKey& known = level.orderedKeys[index];
    const int64_t close = int64_t{cursor} + 1 + static_cast<int64_t>(known.count);
    if (!known.plain || close >= length || units[cursor] != u'"' || units[close] != u'"' ||
        !known.is(units + cursor + 1, known.count))
        return nullptr;
    cursor = static_cast<int32_t>(close + 1);
    return known.text.take();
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
        level.orderedKeys.clear();
        if (level.members.capacity() > kKeptLevelCapacity)
            std::vector<std::pair<String, P<IVariant>>>().swap(level.members);
        if (level.elements.capacity() > kKeptLevelCapacity)
            std::vector<P<IVariant>>().swap(level.elements);
    }
    deepestLevel = 0;
}

P<IVariant> CJsonParser::parseString() {
    skipSpace();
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
    return arena.make<CVariantString>(readString());
}

String CJsonParser::readString(bool isKey) {
    skipSpace();
    expectNext(u'"');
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
                return isKey ? sharedKey(start, stop) : textOf(start, static_cast<size_t>(stop - start), &arena);
            result.append(start, stop);
            return isKey ? sharedKey(result.data(), result.data() + result.size()) : textOf(result, &arena);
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
            expectNext(u'"');
            return textOf(result, &arena);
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
        return textOf(start, count, &arena);
    const uint32_t hash = hashOf(start, stop);
    if (keys.empty())
        keys.resize(kSharedKeySlots);
    // Two slots per hash, so that two keys of one record that meet in a slot do not push each other out
    // for every record; a new key replaces the one used less recently.
    KeySlot* const pair = &keys[hash & (kSharedKeySlots - 2)];
    for (KeySlot* slot = pair; slot != pair + 2; ++slot) {
        if (slot->is(start, count)) {
            pair[0].recent = slot == pair;
            return String(slot->text.take());
        }
    }
    KeySlot& slot = pair[pair[0].recent ? 1 : 0];
    pair[0].recent = &slot == pair;
    String made = textOf(start, count, &arena);
    slot.hold(made.getPointer());
    return made;
}

P<IVariant> CJsonParser::parsePlainNumber() {
    if (!direct)
        return nullptr;
    const auto isDigit = [](char16_t unit) { return unit >= u'0' && unit <= u'9'; };
    int32_t at = cursor;
    const bool negative = at < length && units[at] == u'-';
    if (negative)
        ++at;
    const int32_t digitsStart = at;
    // One zero, or digits that begin with another.
    if (at < length && units[at] == u'0') {
        ++at;
    } else {
        while (at < length && isDigit(units[at]))
            ++at;
    }
    // What follows must be in view.
    if (at == digitsStart || at >= length)
        return nullptr;
    if (units[at] != u'.') {
        // An integer of at most 18 digits, which always fits, not followed by a digit or an exponent.
        if (at - digitsStart > 18 || isDigit(units[at]) || units[at] == u'e' || units[at] == u'E')
            return nullptr;
        int64_t magnitude = 0;
        for (int32_t i = digitsStart; i < at; ++i)
            magnitude = magnitude * 10 + (units[i] - u'0');
        cursor = at;
        const int64_t value = negative ? -magnitude : magnitude;
        if (value >= kSmallestSharedInteger && value <= kLargestSharedInteger)
            return sharedInteger(value);
        return sharedNumber(value, 0, false);
    }
    ++at;
    const int32_t fractionStart = at;
    bool wholeFraction = true;
    while (at < length && isDigit(units[at])) {
        wholeFraction = wholeFraction && units[at] == u'0';
        ++at;
    }
    // A fraction of zeros may make an integer, and an exponent any kind: those take the full reading.
    if (at == fractionStart || at >= length || units[at] == u'e' || units[at] == u'E' ||
        (wholeFraction && !doublesByForm))
        return nullptr;
    char text[64];
    if (at - cursor > static_cast<int32_t>(sizeof text))
        return nullptr;
    for (int32_t i = cursor; i < at; ++i)
        text[i - cursor] = static_cast<char>(units[i]);
    double value = 0;
    if (std::from_chars(text, text + (at - cursor), value).ec != std::errc())
        return nullptr;
    cursor = at;
    return sharedNumber(0, value, true);
}

P<IVariant> CJsonParser::parseNumber() {
    if (P<IVariant> plain = parsePlainNumber())
        return plain;
    // The number is copied as it is read into the plain form the conversion reads: sign, integer digits
    // (at least one), the fraction when it has digits, the exponent when there is one.
    std::string& text = numberText;
    text.clear();
    const auto nextIs = [this](char16_t c) { return hasMore() && peek() == c; };
    const auto digitNext = [this] {
        if (direct && cursor < length)
            return units[cursor] >= u'0' && units[cursor] <= u'9';
        return peekIsDigit();
    };
    bool nonZeroDigit = false;
    const auto takeDigits = [&] {
        while (digitNext()) {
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
        while (digitNext()) {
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
    if (direct) {
        const std::u16string_view ahead(units + cursor, static_cast<size_t>(std::min(length - cursor, 5)));
        if (ahead.starts_with(u"true")) {
            cursor += 4;
            return sharedValue(kTrueSlot);
        }
        if (ahead == u"false") {
            cursor += 5;
            return sharedValue(kFalseSlot);
        }
    }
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
    if (direct && length - cursor >= 4 && std::u16string_view(units + cursor, 4) == u"null") {
        cursor += 4;
        return sharedValue(kNullSlot);
    }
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
    Shared<IVariant>& value = values[slot];
    if (!value) {
        if (slot == kTrueSlot || slot == kFalseSlot)
            value.reset(arena.make<CVariantBoolean>(slot == kTrueSlot));
        else if (slot == kNullSlot)
            value.reset(arena.make<CVariantNull>());
        else
            value.reset(arena.make<CVariantInt64>(static_cast<int64_t>(slot - kFirstIntegerSlot) + kSmallestSharedInteger));
    }
    return value.take();
}

P<IVariant> CJsonParser::sharedNumber(int64_t integer, double real, bool isReal) {
    const uint64_t bits = isReal ? std::bit_cast<uint64_t>(real) : static_cast<uint64_t>(integer);
    if (numbers.empty())
        numbers.resize(kSharedNumberSlots);
    NumberSlot& slot = numbers[((bits * 0x9E3779B97F4A7C15ull) >> 54 ^ (isReal ? 1u : 0u)) & (kSharedNumberSlots - 1)];
    if (slot.value && slot.bits == bits && slot.isReal == isReal)
        return slot.value.take();
    P<IVariant> made =
        isReal ? P<IVariant>(arena.make<CVariantDouble>(real)) : P<IVariant>(arena.make<CVariantInt64>(integer));
    if (slot.seen && slot.seenBits == bits && slot.seenIsReal == isReal) {
        slot.value.reset(made);
        slot.bits = bits;
        slot.isReal = isReal;
        slot.seen = false;
    } else {
        slot.seenBits = bits;
        slot.seenIsReal = isReal;
        slot.seen = true;
    }
    return made;
}

P<IVariant> CJsonParser::sharedText(const char16_t* start, const char16_t* stop) {
    const auto count = static_cast<size_t>(stop - start);
    const uint32_t hash = hashOf(start, stop);
    if (texts.empty())
        texts.resize(kSharedTextSlots);
    TextSlot& slot = texts[hash & (kSharedTextSlots - 1)];
    if (slot.value && sameUnits(slot.units, slot.count, start, count))
        return slot.value.take();
    String text = textOf(start, count, &arena);
    if (!slot.seen || slot.seenHash != hash || slot.seenCount != count) {
        slot.seenHash = hash;
        slot.seenCount = count;
        slot.seen = true;
        return arena.make<CVariantString>(std::move(text));
    }
    slot.seen = false;
    slot.units = reinterpret_cast<const char16_t*>(text->getData());
    slot.count = count;
    // The variant keeps the text, and with it the units the slot compares.
    P<IVariant> value = arena.make<CVariantString>(std::move(text));
    slot.value.reset(value);
    return value;
}

P<IVariant> CJsonParser::sharedInteger(int64_t value) {
    return sharedValue(kFirstIntegerSlot + static_cast<size_t>(value - kSmallestSharedInteger));
}

}  // namespace zimra
