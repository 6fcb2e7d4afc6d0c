// Reads JSON text into variants: objects, arrays, strings, numbers, booleans and null.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "zimra/CObjectArena.h"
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

    // An object the parse hands out many times. Its references are taken from its count in large steps, and
    // those not handed out are given back when the slot lets go of it, so that handing it out is no locked
    // write to its count.
    template <class T>
    class Shared {
    public:
        Shared() = default;
        Shared(Shared&& other) noexcept
            : object(std::move(other.object)),
              counted(std::exchange(other.counted, nullptr)),
              spare(std::exchange(other.spare, 0)) {}
        Shared& operator=(Shared&&) = delete;
        ~Shared() { reset(); }

        explicit operator bool() const noexcept { return object != nullptr; }
        T* get() const noexcept { return object.get(); }
        // One more reference to the object.
        P<T> take() {
            if (!counted)
                return object;
            if (spare == 0) {
                counted->addRefs(kStep);
                spare = kStep;
            }
            --spare;
            return P<T>::adopt(object.get());
        }
        void reset(P<T> fresh = nullptr) noexcept {
            if (counted)
                counted->releaseRefs(spare);
            spare = 0;
            counted = fresh ? dynamic_cast<const CReferencable*>(static_cast<const IBase*>(fresh.get())) : nullptr;
            object = std::move(fresh);
        }

    private:
        static constexpr int32_t kStep = 1 << 16;
        P<T> object;
        // The object's count, when the object keeps the framework's own.
        const CReferencable* counted = nullptr;
        int32_t spare = 0;
    };

    // Whether the units of a known text are the ones at start; unknown units (null) never are.
    static bool sameUnits(const char16_t* units, size_t count, const char16_t* start, size_t length) {
        return units && count == length && std::char_traits<char16_t>::compare(units, start, length) == 0;
    }

    // A shared key and its units, read without asking the string each time.
    struct KnownText {
        Shared<IString> text;
        const char16_t* units = nullptr;
        size_t count = 0;

        // Holds the text; its units are known when it keeps them as UTF-16.
        void hold(const P<IString>& held);
        bool is(const char16_t* start, size_t length) const { return sameUnits(units, count, start, length); }
    };

    // What a nesting level has gathered so far.
    struct Level {
        std::vector<std::pair<String, P<IVariant>>> members;
        std::vector<P<IVariant>> elements;
        // The keys of the last object at this level with distinct keys, in the order they came, held so that
        // their identity stays theirs, and the positions of its members in key order. The next object most
        // likely brings the same keys.
        struct KnownKey : KnownText {
            // Without quotation mark or backslash, so that the key's text in the document is its units.
            bool plain = false;
        };
        std::vector<KnownKey> orderedKeys;
        std::vector<uint32_t> order;
    };
    static constexpr size_t kKeptLevelCapacity = 1024;
    std::vector<Level>& levels();
    // The key at the cursor, read, when it is the one the last object at this level had at that position;
    // otherwise null, and nothing read.
    P<IString> readKnownKey(Level& level, size_t index);
    // The positions of the level's members in key order, or null when a key repeats.
    const uint32_t* keyOrder(Level& level);
    // Inline forms of the base's reading for the units at hand; the base takes over at a window's end
    // and for every error.
    void skipSpace() {
        while (direct && cursor < length) {
            const char16_t next = units[cursor];
            if (next != u' ' && next != u'\n' && next != u'\r' && next != u'\t')
                return;
            ++cursor;
        }
        skipIgnored();
    }
    void expectNext(char16_t character) {
        if (direct && cursor < length && units[cursor] == character)
            ++cursor;
        else
            expect(character);
    }
    // A number without exponent that ends inside the units at hand: an integer of up to 18 digits, or one
    // with fraction digits (not all zeros, unless doubles are read by form). Null for any other, the cursor
    // then unmoved.
    P<IVariant> parsePlainNumber();
    // Lets go of what the parse shared and gathered; the tree keeps its own references.
    void forgetShared() noexcept;

    int32_t depth = 0;
    int32_t deepestLevel = 0;
    std::vector<Level> levelStore;
    bool doublesByForm = false;
    std::string numberText;
    struct KeySlot : KnownText {
        // In the first slot of a pair: whether it was used last.
        bool recent = false;
    };
    std::vector<KeySlot> keys;
    std::vector<Shared<IVariant>> values;
    // A slot takes a value only when it comes a second time while the slot remembers having seen it, so
    // that values seen once (identifiers, sizes) neither push out a shared one nor cost its sharing.
    struct NumberSlot {
        uint64_t bits = 0;
        bool isReal = false;
        Shared<IVariant> value;
        uint64_t seenBits = 0;
        bool seenIsReal = false;
        bool seen = false;
    };
    std::vector<NumberSlot> numbers;
    struct TextSlot {
        const char16_t* units = nullptr;
        size_t count = 0;
        Shared<IVariant> value;
        // The hash and length of the text seen last without taking the slot.
        uint32_t seenHash = 0;
        size_t seenCount = 0;
        bool seen = false;
    };
    std::vector<TextSlot> texts;
    // The variants and texts of one parse, side by side.
    CObjectArena arena;
};

}  // namespace zimra
