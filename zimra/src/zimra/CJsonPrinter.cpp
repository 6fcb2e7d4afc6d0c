// Writes a variant tree as JSON text.
#include "zimra/CJsonPrinter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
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

template <class Integer>
void appendInteger(std::u16string& out, Integer value) {
    char digits[24];
    const char* const begin = digits;
    const char* const end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(begin, end);
}

// The shortest text that reads back as the same double, marked as a floating-point number even when the
// value is whole, so that a reader does not take it for an integer.
void appendDouble(std::u16string& out, double value) {
    if (!std::isfinite(value)) {
        out += u"null";
        return;
    }
    char digits[64];
    const char* const begin = digits;
    const char* const end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(begin, end);
    if (std::find_if(begin, end, [](char c) { return c == '.' || c == 'e' || c == 'E'; }) == end)
        out += u".0";
}

}  // namespace

CJsonPrinter::CJsonPrinter(bool pretty) : pretty(pretty) {}

String CJsonPrinter::print(const IVariant* variant) {
    // A print that an exception ended must not leave its indentation to the next one.
    indent.clear();
    out.clear();
    append(variant);
    indent.clear();
    String text = valuetext::fromU16(out);
    out.clear();
    return text;
}

bool CJsonPrinter::append(const IVariant* variant) {
    if (!variant)
        return false;
    const void* object = nullptr;
    switch (variantkind::kindOf(variant, object)) {
    case Kind::Map:
        printMap(*static_cast<const CVariantMap*>(object));
        break;
    case Kind::Array:
        printArray(*static_cast<const CVariantArray*>(object));
        break;
    case Kind::Text:
        appendQuoted(static_cast<const CVariantString*>(object)->getValue());
        break;
    case Kind::Int32:
        appendInteger(out, static_cast<const CVariantInt32*>(object)->getValue());
        break;
    case Kind::Int64:
        appendInteger(out, static_cast<const CVariantInt64*>(object)->getValue());
        break;
    case Kind::UInt64:
        appendInteger(out, static_cast<const CVariantUInt64*>(object)->getValue());
        break;
    case Kind::Boolean:
        out += static_cast<const CVariantBoolean*>(object)->getValue() ? u"true" : u"false";
        break;
    case Kind::Double:
        appendDouble(out, static_cast<const CVariantDouble*>(object)->getValue());
        break;
    case Kind::Null:
        out += u"null";
        break;
    case Kind::Other:
        return false;
    }
    return true;
}

// Inside an array or a map an empty place would make the whole text unreadable, so what cannot be shown
// stands as null.
void CJsonPrinter::appendValue(const IVariant* variant) {
    if (!append(variant))
        out += u"null";
}

void CJsonPrinter::appendQuoted(const String& text) {
    String holder;
    out += u'"';
    appendEscaped(out, unitsOf(text, holder));
    out += u'"';
}

void CJsonPrinter::openLevel(char16_t bracket) {
    out += bracket;
    if (pretty) {
        out += u'\n';
        indent += u'\t';
    }
}

void CJsonPrinter::closeLevel(char16_t bracket) {
    if (pretty) {
        if (!indent.empty())
            indent.pop_back();
        out += u'\n';
        out += indent;
    }
    out += bracket;
}

void CJsonPrinter::printMap(const CVariantMap& map) {
    openLevel(u'{');
    bool first = true;
    map.forEach([&](const String& key, const IVariant* value) {
        if (!first) {
            out += u',';
            if (pretty)
                out += u'\n';
        }
        first = false;
        if (pretty)
            out += indent;
        appendQuoted(key);
        out += pretty ? u": " : u":";
        appendValue(value);
    });
    closeLevel(u'}');
}

void CJsonPrinter::printArray(const CVariantArray& array) {
    openLevel(u'[');
    bool first = true;
    array.forEach([&](const IVariant* element) {
        if (!first) {
            out += u',';
            if (pretty)
                out += u'\n';
        }
        first = false;
        if (pretty)
            out += indent;
        appendValue(element);
    });
    closeLevel(u']');
}

void CJsonPrinter::appendEscaped(std::u16string& out, std::u16string_view text) {
    static const char16_t hex[] = u"0123456789abcdef";
    const char16_t* run = text.data();
    const char16_t* const end = run + text.size();
    for (const char16_t* at = run; at != end; ++at) {
        const char16_t c = *at;
        if (c >= 0x20 && c != u'"' && c != u'\\')
            continue;
        // Units that stand for themselves are copied a run at a time.
        out.append(run, at);
        run = at + 1;
        switch (c) {
        case u'\\': out += u"\\\\"; break;
        case u'"': out += u"\\\""; break;
        case u'\b': out += u"\\b"; break;
        case u'\f': out += u"\\f"; break;
        case u'\n': out += u"\\n"; break;
        case u'\r': out += u"\\r"; break;
        case u'\t': out += u"\\t"; break;
        default:
            // JSON allows no raw control character inside a string.
            out += u"\\u00";
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    out.append(run, end);
}

String CJsonPrinter::escape(const String& text) {
    std::u16string out;
    String holder;
    appendEscaped(out, unitsOf(text, holder));
    return valuetext::fromU16(out);
}

}  // namespace zimra
