// Writes a variant tree as JSON text, compact or indented with tabs.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "zimra/CObject.h"
#include "zimra/IVariant.h"
#include "zimra/P.h"
#include "zimra/String.h"

namespace zimra {

namespace variantkind {
enum class Kind;
}

class CVariantArray;
class CVariantMap;

// Map members come in key order. Every double is written so that it reads back as the same double and
// as a floating-point number ("2.0", "1e+308"); infinities and not-a-number, which JSON cannot carry, and
// a null or unknown variant inside an array or map are written as null. Text is written as it is,
// characters beyond ASCII included, with the quotation mark, the backslash and the control characters
// escaped. One printer may print any number of texts, one after the other, on one thread.
class CJsonPrinter : public CObject {
public:
    explicit CJsonPrinter(bool pretty);

    // The JSON text of the variant; the empty text for null or a variant of unknown kind.
    String print(const IVariant* variant);
    String print(const P<IVariant>& variant) { return print(variant.get()); }

    // The object and array writers: they append to the text under construction.
    void printMap(const CVariantMap& map);
    void printArray(const CVariantArray& array);

    // The string's JSON form without the surrounding quotation marks.
    static String escape(const String& text);

private:
    // The text under construction: units [0, used) of buffer, which grows in place where the heap can, so that
    // each piece is written without a capacity check of its own. The finished text takes the buffer over; the
    // next one starts at the size of the last, which most often is its own size again.
    struct Output {
        char16_t* buffer = nullptr;
        size_t capacity = 0;
        size_t used = 0;
        size_t lastSize = 0;
        // How many characters fewer than units the text has: one for each surrogate pair, and one for each
        // surrogate without its partner, which counts as no character.
        size_t surrogateEvents = 0;

        Output() = default;
        Output(const Output&) = delete;
        Output& operator=(const Output&) = delete;
        ~Output();

        // Room for n units at the end, counted as written.
        char16_t* room(size_t n) {
            if (capacity - used < n)
                grow(n);
            char16_t* at = buffer + used;
            used += n;
            return at;
        }
        void put(char16_t unit) { *room(1) = unit; }
        void put(std::u16string_view units) {
            char16_t* to = room(units.size());
            // Most pieces are a few units long, shorter than a call to copy them would be.
            if (units.size() <= 16) {
                for (char16_t unit : units)
                    *to++ = unit;
            } else {
                std::char_traits<char16_t>::copy(to, units.data(), units.size());
            }
        }
        void grow(size_t n);
        std::u16string_view text() const { return {buffer, used}; }
        // The text written, which takes the buffer over; the output is empty afterwards.
        String handOver();
    };

    // Appends the variant; false when it is of no kind that JSON can show.
    bool append(const IVariant* variant);
    // The same for a variant whose kind is known, given as the object of that kind's class.
    bool appendKind(variantkind::Kind kind, const void* object);
    // A map's key, in quotation marks, escaped.
    void appendKey(const String& key);
    void appendValue(const IVariant* variant);
    // The text in quotation marks, escaped.
    void appendQuoted(const String& text);
    void appendQuoted(std::u16string_view units);
    static void appendEscaped(Output& out, std::u16string_view text);
    void openLevel(char16_t bracket);
    void closeLevel(char16_t bracket);
    void newLine();

    bool pretty;
    std::u16string indent;
    Output out;
    // Records repeat their keys, which are often one shared string each: a key's units are found once per
    // print. Only while a print runs, when no key can end and another take its address.
    struct KeyUnits {
        const IString* key = nullptr;
        std::u16string_view units;
        String converted;
    };
    std::array<KeyUnits, 64> keyUnits;
    bool printing = false;
};

}  // namespace zimra
