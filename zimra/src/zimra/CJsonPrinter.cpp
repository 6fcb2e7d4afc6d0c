// Writes a variant tree as JSON text.
#include "zimra/CJsonPrinter.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>

#include "CKeptWideText.h"
#include "ValueText.h"
#include "VariantKind.h"
#include "zimra/CArray.h"
#include "zimra/CVariantArray.h"
#include "zimra/CVariantBoolean.h"
#include "zimra/CVariantDouble.h"
#include "zimra/CVariantInt32.h"
#include "zimra/CVariantInt64.h"
#include "zimra/CVariantMap.h"
#include "zimra/CVariantNull.h"
#include "zimra/CVariantString.h"
#include "zimra/CVariantUInt64.h"
#include "zimra/CUTF16CharEncoding.h"
#include "zimra/Cast.h"
#include "zimra/StringConversion.h"

namespace zimra {

using variantkind::Kind;

namespace {

// The text's UTF-16 units, read in place when the text is stored that way; holder keeps a conversion alive.
std::u16string_view unitsOf(const String& text, String& holder) {
    const IString* units = text.get();
    if (!units->isEncoding(CUTF16CharEncoding::kTag)) {
        holder = toWCharEncoded(text);
        units = holder.get();
    }
    const int32_t count = units->getByteLength() / 2;
    if (count <= 0)
        return {};
    return {reinterpret_cast<const char16_t*>(units->getData()), static_cast<size_t>(count)};
}

}  // namespace

CJsonPrinter::Output::~Output() { std::free(buffer); }

// Doubling, in place where the heap can (large blocks are moved by the system without copying), and without
// clearing: every unit up to used is written before it is read.
void CJsonPrinter::Output::grow(size_t n) {
    const size_t wanted = std::max({capacity * 2, used + n, size_t{4096}, capacity == 0 ? lastSize : 0});
    if (wanted > SIZE_MAX / sizeof(char16_t))
        throw std::bad_alloc();
    void* larger = std::realloc(buffer, wanted * sizeof(char16_t));
    if (!larger)
        throw std::bad_alloc();
    buffer = static_cast<char16_t*>(larger);
    capacity = wanted;
}

namespace {

// A printed text keeps the printer's buffer instead of a copy: a large document's text is not copied again.
class PrintedText final : public CKeptWideText {
public:
    PrintedText(char16_t* units, int32_t bytes, int32_t length) : CKeptWideText(units, bytes, length), units(units) {}
    ~PrintedText() override { std::free(units); }

private:
    char16_t* units;
};

}  // namespace

String CJsonPrinter::Output::handOver() {
    if (used == 0 || used > static_cast<size_t>(INT32_MAX / 2 - 1)) {
        String copied = valuetext::fromU16(text());
        used = 0;
        surrogateEvents = 0;
        return copied;
    }
    put(u'\0');
    --used;
    // Large blocks shrink without being copied; where the heap cannot shrink one, it keeps its size.
    if (void* fitting = std::realloc(buffer, (used + 1) * sizeof(char16_t)))
        buffer = static_cast<char16_t*>(fitting);
    lastSize = used + 1;
    char16_t* const units = std::exchange(buffer, nullptr);
    const size_t count = std::exchange(used, 0);
    const size_t characters = count - std::exchange(surrogateEvents, 0);
    capacity = 0;
    try {
        return String(P<IString>::adopt(new PrintedText(units, static_cast<int32_t>(count * sizeof(char16_t)),
                                                        static_cast<int32_t>(characters))));
    } catch (...) {
        std::free(units);
        throw;
    }
}

CJsonPrinter::CJsonPrinter(bool pretty) : pretty(pretty) {}

String CJsonPrinter::print(const IVariant* variant) {
    // A print that an exception ended must not leave its indentation or text to the next one.
    indent.clear();
    out.used = 0;
    out.surrogateEvents = 0;
    struct Printing {
        CJsonPrinter& printer;
        explicit Printing(CJsonPrinter& printer) : printer(printer) { printer.printing = true; }
        ~Printing() {
            printer.printing = false;
            for (KeyUnits& known : printer.keyUnits)
                known = KeyUnits();
        }
    } printingNow(*this);
    append(variant);
    indent.clear();
    return out.handOver();
}

namespace {

// The digits of a number as UTF-16 units.
void widen(char16_t* to, const char* begin, const char* end) {
    for (const char* at = begin; at != end; ++at)
        *to++ = static_cast<char16_t>(*at);
}

}  // namespace

bool CJsonPrinter::append(const IVariant* variant) {
    if (!variant)
        return false;
    const void* object = nullptr;
    const Kind kind = variantkind::kindOf(variant, object);
    return appendKind(kind, object);
}

bool CJsonPrinter::appendKind(Kind kind, const void* object) {
    char digits[64];
    const char* const first = digits;
    const char* last = digits;
    switch (kind) {
    case Kind::Map:
        printMap(*static_cast<const CVariantMap*>(object));
        return true;
    case Kind::Array:
        printArray(*static_cast<const CVariantArray*>(object));
        return true;
    case Kind::Text: {
        // A text of the framework's own class is read in place: a copy of it would write its count twice.
        const auto* text = static_cast<const CVariantString*>(object);
        if (typeid(*text) == typeid(CVariantString))
            appendQuoted(static_cast<const CVariant<String>*>(text)->value);
        else
            appendQuoted(text->getValue());
        return true;
    }
    case Kind::Int32:
        last = std::to_chars(digits, digits + sizeof digits, static_cast<const CVariantInt32*>(object)->getValue()).ptr;
        break;
    case Kind::Int64:
        last = std::to_chars(digits, digits + sizeof digits, static_cast<const CVariantInt64*>(object)->getValue()).ptr;
        break;
    case Kind::UInt64:
        last = std::to_chars(digits, digits + sizeof digits, static_cast<const CVariantUInt64*>(object)->getValue()).ptr;
        break;
    case Kind::Boolean:
        out.put(static_cast<const CVariantBoolean*>(object)->getValue() ? u"true" : u"false");
        return true;
    case Kind::Double: {
        // The shortest text that reads back as the same double, marked as a floating-point number even
        // when the value is whole, so that a reader does not take it for an integer.
        const double value = static_cast<const CVariantDouble*>(object)->getValue();
        if (!std::isfinite(value)) {
            out.put(u"null");
            return true;
        }
        last = std::to_chars(digits, digits + sizeof digits - 2, value).ptr;
        if (std::find_if(first, last, [](char c) { return c == '.' || c == 'e' || c == 'E'; }) == last) {
            digits[last - first] = '.';
            digits[last - first + 1] = '0';
            last += 2;
        }
        break;
    }
    case Kind::Null:
        out.put(u"null");
        return true;
    case Kind::Other:
        return false;
    }
    widen(out.room(static_cast<size_t>(last - first)), first, last);
    return true;
}

// Inside an array or a map an empty place would make the whole text unreadable, so what cannot be shown
// stands as null.
void CJsonPrinter::appendValue(const IVariant* variant) {
    if (!append(variant))
        out.put(u"null");
}

void CJsonPrinter::appendQuoted(const String& text) {
    String holder;
    appendQuoted(unitsOf(text, holder));
}

void CJsonPrinter::appendQuoted(std::u16string_view units) {
    out.put(u'"');
    appendEscaped(out, units);
    out.put(u'"');
}

void CJsonPrinter::appendKey(const String& key) {
    if (!printing) {
        appendQuoted(key);
        return;
    }
    const IString* const text = key.get();
    KeyUnits& known = keyUnits[(reinterpret_cast<uintptr_t>(text) >> 4) % keyUnits.size()];
    if (known.key != text) {
        known.units = unitsOf(key, known.converted);
        known.key = text;
    }
    appendQuoted(known.units);
}

void CJsonPrinter::newLine() {
    out.put(u'\n');
    out.put(indent);
}

void CJsonPrinter::openLevel(char16_t bracket) {
    out.put(bracket);
    if (pretty) {
        out.put(u'\n');
        indent += u'\t';
    }
}

void CJsonPrinter::closeLevel(char16_t bracket) {
    if (pretty) {
        if (!indent.empty())
            indent.pop_back();
        newLine();
    }
    out.put(bracket);
}

void CJsonPrinter::printMap(const CVariantMap& map) {
    openLevel(u'{');
    bool first = true;
    map.forEach([&](const String& key, const IVariant* value) {
        if (!first) {
            out.put(u',');
            if (pretty)
                out.put(u'\n');
        }
        first = false;
        if (pretty)
            out.put(indent);
        appendKey(key);
        out.put(pretty ? u": " : u":");
        appendValue(value);
    });
    closeLevel(u'}');
}

void CJsonPrinter::printArray(const CVariantArray& array) {
    openLevel(u'[');
    bool first = true;
    for (const P<IVariant>& element : array.elements) {
        if (!first) {
            out.put(u',');
            if (pretty)
                out.put(u'\n');
        }
        first = false;
        if (pretty)
            out.put(indent);
        // Elements of the framework's own classes are told apart once; others as the array answers them.
        const void* object = nullptr;
        const Kind kind = element ? variantkind::exactKindOf(element.get(), object) : Kind::Other;
        if (kind != Kind::Other)
            appendKind(kind, object);
        else
            appendValue(CVariantArray::elementAsVariant(element.get()));
    }
    closeLevel(u']');
}

void CJsonPrinter::appendEscaped(Output& out, std::u16string_view text) {
    static const char16_t hex[] = u"0123456789abcdef";
    const char16_t* run = text.data();
    const char16_t* const end = run + text.size();
    for (const char16_t* at = run; at != end; ++at) {
        const char16_t c = *at;
        if (c >= 0x20 && c != u'"' && c != u'\\') {
            if ((c & 0xF800) == 0xD800) {
                // A high surrogate followed by a low one is one character; any other surrogate none.
                ++out.surrogateEvents;
                if (c < 0xDC00 && at + 1 != end && (at[1] & 0xFC00) == 0xDC00)
                    ++at;
            }
            continue;
        }
        // Units that stand for themselves are copied a run at a time.
        out.put(std::u16string_view(run, static_cast<size_t>(at - run)));
        run = at + 1;
        char16_t* to = nullptr;
        switch (c) {
        case u'\\': to = out.room(2); to[1] = u'\\'; break;
        case u'"': to = out.room(2); to[1] = u'"'; break;
        case u'\b': to = out.room(2); to[1] = u'b'; break;
        case u'\f': to = out.room(2); to[1] = u'f'; break;
        case u'\n': to = out.room(2); to[1] = u'n'; break;
        case u'\r': to = out.room(2); to[1] = u'r'; break;
        case u'\t': to = out.room(2); to[1] = u't'; break;
        default:
            // JSON allows no raw control character inside a string.
            to = out.room(6);
            to[1] = u'u';
            to[2] = u'0';
            to[3] = u'0';
            to[4] = hex[c >> 4];
            to[5] = hex[c & 15];
        }
        to[0] = u'\\';
    }
    out.put(std::u16string_view(run, static_cast<size_t>(end - run)));
}

String CJsonPrinter::escape(const String& text) {
    Output out;
    String holder;
    appendEscaped(out, unitsOf(text, holder));
    return valuetext::fromU16(out.text());
}

}  // namespace zimra
