// Writes a variant tree as JSON text.
#include "zimra/CJsonPrinter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <new>
#include <string>
#include <string_view>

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

void CJsonPrinter::Output::put(std::u16string_view units) {
    if (!units.empty())
        std::char_traits<char16_t>::copy(room(units.size()), units.data(), units.size());
}

// Doubling, in place where the heap can (large blocks are moved by the system without copying), and without
// clearing: every unit up to used is written before it is read.
void CJsonPrinter::Output::grow(size_t n) {
    const size_t wanted = std::max({capacity * 2, used + n, size_t{4096}});
    if (wanted > SIZE_MAX / sizeof(char16_t))
        throw std::bad_alloc();
    void* larger = std::realloc(buffer, wanted * sizeof(char16_t));
    if (!larger)
        throw std::bad_alloc();
    buffer = static_cast<char16_t*>(larger);
    capacity = wanted;
}

CJsonPrinter::CJsonPrinter(bool pretty) : pretty(pretty) {}

String CJsonPrinter::print(const IVariant* variant) {
    // A print that an exception ended must not leave its indentation or text to the next one.
    indent.clear();
    out.used = 0;
    append(variant);
    indent.clear();
    String text = valuetext::fromU16(out.text());
    out.used = 0;
    return text;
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
    char digits[64];
    const char* const first = digits;
    const char* last = digits;
    switch (variantkind::kindOf(variant, object)) {
    case Kind::Map:
        printMap(*static_cast<const CVariantMap*>(object));
        return true;
    case Kind::Array:
        printArray(*static_cast<const CVariantArray*>(object));
        return true;
    case Kind::Text:
        appendQuoted(static_cast<const CVariantString*>(object)->getValue());
        return true;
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
    out.put(u'"');
    appendEscaped(out, unitsOf(text, holder));
    out.put(u'"');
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
        appendQuoted(key);
        out.put(pretty ? u": " : u":");
        appendValue(value);
    });
    closeLevel(u'}');
}

void CJsonPrinter::printArray(const CVariantArray& array) {
    openLevel(u'[');
    bool first = true;
    array.forEach([&](const IVariant* element) {
        if (!first) {
            out.put(u',');
            if (pretty)
                out.put(u'\n');
        }
        first = false;
        if (pretty)
            out.put(indent);
        appendValue(element);
    });
    closeLevel(u']');
}

void CJsonPrinter::appendEscaped(Output& out, std::u16string_view text) {
    static const char16_t hex[] = u"0123456789abcdef";
    const char16_t* run = text.data();
    const char16_t* const end = run + text.size();
    for (const char16_t* at = run; at != end; ++at) {
        const char16_t c = *at;
        if (c >= 0x20 && c != u'"' && c != u'\\')
            continue;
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
