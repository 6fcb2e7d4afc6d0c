// Writes a variant tree as JSON text.
#include "zimra/CJsonPrinter.h"

#include <cmath>
#include <string>

#include "ValueText.h"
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
#include "zimra/Cast.h"
#include "zimra/FloatText.h"

namespace zimra {

namespace {

std::u16string ascii(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// The shortest text that reads back as the same double, marked as a floating-point number even when the
// value is whole, so that a reader does not take it for an integer.
std::u16string jsonDouble(double value) {
    if (!std::isfinite(value))
        return u"null";
    std::u16string text = valuetext::toU16(fromDouble(value));
    if (text.find_first_of(u".eE") == std::u16string::npos)
        text += u".0";
    return text;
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
    if (const CVariantMap* map = cast<CVariantMap>(variant)) {
        printMap(*map);
    } else if (const CVariantArray* array = cast<CVariantArray>(variant)) {
        printArray(*array);
    } else if (const CVariantString* text = cast<CVariantString>(variant)) {
        out += u'"';
        appendEscaped(out, valuetext::toU16(text->getValue()));
        out += u'"';
    } else if (const CVariantInt32* number = cast<CVariantInt32>(variant)) {
        out += ascii(std::to_string(number->getValue()));
    } else if (const CVariantInt64* number = cast<CVariantInt64>(variant)) {
        out += ascii(std::to_string(number->getValue()));
    } else if (const CVariantUInt64* number = cast<CVariantUInt64>(variant)) {
        out += ascii(std::to_string(number->getValue()));
    } else if (const CVariantBoolean* flag = cast<CVariantBoolean>(variant)) {
        out += flag->getValue() ? u"true" : u"false";
    } else if (const CVariantDouble* number = cast<CVariantDouble>(variant)) {
        out += jsonDouble(number->getValue());
    } else if (cast<CVariantNull>(variant)) {
        out += u"null";
    } else {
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
        out += u'"';
        appendEscaped(out, valuetext::toU16(key));
        out += pretty ? u"\": " : u"\":";
        appendValue(value);
    });
    closeLevel(u'}');
}

void CJsonPrinter::printArray(const CVariantArray& array) {
    openLevel(u'[');
    const int32_t count = array.size();
    for (int32_t i = 0; i < count; ++i) {
        if (i > 0) {
            out += u',';
            if (pretty)
                out += u'\n';
        }
        if (pretty)
            out += indent;
        appendValue(array.get(i).get());
    }
    closeLevel(u']');
}

void CJsonPrinter::appendEscaped(std::u16string& out, const std::u16string& text) {
    static const char16_t hex[] = u"0123456789abcdef";
    for (char16_t c : text) {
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
            if (c < 0x20) {
                out += u"\\u00";
                out += hex[c >> 4];
                out += hex[c & 15];
            } else {
                out += c;
            }
        }
    }
}

String CJsonPrinter::escape(const String& text) {
    std::u16string out;
    appendEscaped(out, valuetext::toU16(text));
    return valuetext::fromU16(out);
}

}  // namespace zimra
