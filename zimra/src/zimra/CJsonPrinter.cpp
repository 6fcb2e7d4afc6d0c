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

#include <sys/mman.h>
#include <unistd.h>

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
#include "zimra/CWCharString.h"
#include "zimra/Cast.h"
#include "zimra/StringConversion.h"
#include "zimra/TypeName.h"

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

namespace {

// Buffers from this size on are mapped pages of their own.
constexpr size_t kPrintMappedFrom = size_t{1} << 20;

size_t pageRounded(size_t bytes) {
    static const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    return (bytes + page - 1) / page * page;
}

void releaseUnits(char16_t* units, size_t bytes, bool mapped) {
    if (mapped)
        munmap(units, pageRounded(bytes));
    else
        std::free(units);
}

// A printed text keeps the printer's buffer, which goes back with the text: a large print is neither copied
// nor written into fresh memory a second time. It answers as the UTF-16 storage class it extends, its own
// description included.
class JsonPrintedText final : public CWCharString {
public:
    JsonPrintedText(char16_t* units, size_t count, bool mapped)
        : CWCharString(units, static_cast<int32_t>(count * sizeof(char16_t)), -1, CString::kReference), mapped(mapped) {
        // The units are zero-terminated, as a copied text's are.
        terminated = true;
    }
    ~JsonPrintedText() override {
        releaseUnits(reinterpret_cast<char16_t*>(const_cast<uint8_t*>(data)),
                     static_cast<size_t>(byteLength) + sizeof(char16_t), mapped);
    }

    String toString() const override {
        const std::string description = getTypeName(typeid(CWCharString)) + " object";
        return fromUTF8(description.data(), static_cast<int32_t>(description.size()));
    }

private:
    bool mapped;
};

}  // namespace

CJsonPrinter::Output::~Output() { releaseUnits(buffer, capacity * sizeof(char16_t), mapped); }

void CJsonPrinter::Output::put(std::u16string_view units) {
    if (!units.empty())
        std::char_traits<char16_t>::copy(room(units.size()), units.data(), units.size());
}

// Doubling, and without clearing: every unit up to used is written before it is read.
void CJsonPrinter::Output::grow(size_t n) {
    size_t wanted = std::max({capacity * 2, used + n, size_t{4096}});
    if (wanted > SIZE_MAX / 4)
        throw std::bad_alloc();
    size_t bytes = wanted * sizeof(char16_t);
    if (bytes < kPrintMappedFrom) {
        void* larger = std::realloc(buffer, bytes);
        if (!larger)
            throw std::bad_alloc();
        buffer = static_cast<char16_t*>(larger);
        capacity = wanted;
        return;
    }
    bytes = pageRounded(bytes);
    void* larger = nullptr;
    if (mapped) {
        // The system moves the pages, not their contents.
        larger = mremap(buffer, pageRounded(capacity * sizeof(char16_t)), bytes, MREMAP_MAYMOVE);
        if (larger == MAP_FAILED)
            throw std::bad_alloc();
    } else {
        larger = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (larger == MAP_FAILED)
            throw std::bad_alloc();
        if (used > 0)
            std::char_traits<char16_t>::copy(static_cast<char16_t*>(larger), buffer, used);
        std::free(buffer);
        mapped = true;
    }
    buffer = static_cast<char16_t*>(larger);
    capacity = bytes / sizeof(char16_t);
}

String CJsonPrinter::Output::take() {
    if (used == 0 || used > static_cast<size_t>(INT32_MAX / 2 - 1))
        return valuetext::fromU16(text());
    // The terminator, and no more room than the text needs.
    put(u'\0');
    const size_t count = used - 1;
    const size_t bytes = used * sizeof(char16_t);
    char16_t* units = buffer;
    if (mapped) {
        const size_t kept = pageRounded(bytes);
        const size_t held = pageRounded(capacity * sizeof(char16_t));
        if (kept < held)
            munmap(reinterpret_cast<uint8_t*>(buffer) + kept, held - kept);
    } else if (void* exact = std::realloc(buffer, bytes)) {
        units = static_cast<char16_t*>(exact);
    }
    const bool unitsMapped = mapped;
    buffer = nullptr;
    capacity = 0;
    used = 0;
    mapped = false;
    try {
        return String(P<IString>::adopt(new JsonPrintedText(units, count, unitsMapped)));
    } catch (...) {
        releaseUnits(units, bytes, unitsMapped);
        throw;
    }
}

CJsonPrinter::CJsonPrinter(bool pretty) : pretty(pretty) {}

String CJsonPrinter::print(const IVariant* variant) {
    // A print that an exception ended must not leave its indentation or text to the next one.
    indent.clear();
    out.used = 0;
    append(variant);
    indent.clear();
    return out.take();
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
    return out.take();
}

}  // namespace zimra
