// Conversions between String storages, raw buffers and standard-library strings.
#include "zimra/StringConversion.h"

#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <locale.h>
#include <stdexcept>
#include <type_traits>

#include "StringTranscoder.h"
#include "zimra/CCPCharEncoding.h"
#include "zimra/CCPString.h"
#include "zimra/CLatin1CharEncoding.h"
#include "zimra/CUTF16CharEncoding.h"
#include "zimra/CUTF32CharEncoding.h"
#include "zimra/CUTF8CharEncoding.h"
#include "zimra/CLatin1String.h"
#include "zimra/CUTF16String.h"
#include "zimra/CUTF32String.h"
#include "zimra/CUTF8String.h"
#include "zimra/CWCharString.h"
#include "zimra/TNullString.h"

namespace zimra {

namespace {

template <class S, class... Args>
String make(Args... args) {
    return String(P<IString>::adopt(new S(args...)));
}

int32_t bytesOfUnits(int32_t units, int32_t unitSize) {
    if (units < 0)
        return -1;
    if (units > INT32_MAX / unitSize)
        detail::throwTextTooLong();
    return units * unitSize;
}

using NullAccessor = const P<IString>& (*)();

template <class S>
String convertTo(const String& text, uint32_t tag, NullAccessor null, bool needTerminator) {
    if (text->isEncoding(tag)) {
        if (!needTerminator || text->isNullTerminated())
            return text;
        return String(text->toNullTerminated());
    }
    if (text->isNull())
        return String(null());
    if constexpr (std::is_same_v<S, CLatin1String>)
        return String(P<IString>::adopt(new S(text)));
    else
        return String(P<IString>::adopt(new S(*text)));
}

}  // namespace

String fromCodePage(const char* data, int32_t byteLength) {
    if (!data)
        return String(getNullCodePageString());
    return make<CCPString>(data, byteLength, -1, CString::kCopy);
}

String fromLatin1(const char* data, int32_t byteLength) {
    if (!data)
        return String(getNullLatin1String());
    return make<CLatin1String>(data, byteLength, CString::kCopy);
}

String fromUTF8(std::string_view utf8) {
    if (utf8.size() > static_cast<size_t>(INT32_MAX))
        throw std::length_error("text too long for a String");
    return fromUTF8(utf8.empty() ? "" : utf8.data(), static_cast<int32_t>(utf8.size()));
}

String fromUTF8(const char* data, int32_t byteLength) {
    if (!data)
        return String(getNullUTF8String());
    return make<CUTF8String>(data, byteLength, -1, CString::kCopy);
}

String fromUTF16(const void* data, int32_t byteLength) {
    if (!data)
        return String(getNullUTF16String());
    return make<CUTF16String>(data, byteLength, -1, CString::kCopy);
}

String fromWChar(const char16_t* data, int32_t units) {
    if (!data)
        return String(getNullWCharString());
    return make<CWCharString>(data, bytesOfUnits(units, 2), -1, CString::kCopy);
}

String fromUTF32(const char32_t* data, int32_t units) {
    if (!data)
        return String(getNullUTF32String());
    return make<CUTF32String>(data, units, CString::kCopy);
}

String wideFromUTF8(const char* data, int32_t byteLength) {
    const String wide = toWChar(fromUTF8(data, byteLength));
    return fromWChar(reinterpret_cast<const char16_t*>(wide->getData()), -1);
}

String wideFromUTF16(const void* data, int32_t byteLength) {
    const String wide = toWChar(fromUTF16(data, byteLength));
    return fromWChar(reinterpret_cast<const char16_t*>(wide->getData()), -1);
}

String adoptCodePage(char* text) {
    if (!text)
        return String(getNullCodePageString());
    return make<CCPString>(text, -1, -1, CString::kAdopt);
}

String adoptWChar(char16_t* text) {
    if (!text)
        return String(getNullWCharString());
    return make<CWCharString>(text, -1, -1, CString::kAdopt);
}

String adoptUTF8(char* text, int32_t byteLength) {
    if (!text)
        return String(getNullUTF8String());
    return make<CUTF8String>(text, byteLength, -1, CString::kAdopt);
}

String wrapWChar(const char16_t* text, int32_t units) {
    // A negative count would make the string search the caller's unterminated buffer for a zero.
    if (units < 0)
        throw std::invalid_argument("wrapWChar: the character count must not be negative");
    if (!text)
        return String(getNullWCharString());
    return make<CWCharString>(text, bytesOfUnits(units, 2), -1, CString::kReference);
}

String toWChar(const String& text) {
    return convertTo<CWCharString>(text, CUTF16CharEncoding::kTag, getNullWCharString, true);
}
String toWCharEncoded(const String& text) {
    return convertTo<CWCharString>(text, CUTF16CharEncoding::kTag, getNullWCharString, false);
}
String toCodePage(const String& text) {
    return convertTo<CCPString>(text, CCPCharEncoding::kTag, getNullCodePageString, true);
}
String toCodePageEncoded(const String& text) {
    return convertTo<CCPString>(text, CCPCharEncoding::kTag, getNullCodePageString, false);
}
String toUTF8(const String& text) {
    return convertTo<CUTF8String>(text, CUTF8CharEncoding::kTag, getNullUTF8String, true);
}
String toUTF8Encoded(const String& text) {
    return convertTo<CUTF8String>(text, CUTF8CharEncoding::kTag, getNullUTF8String, false);
}
String toUTF16(const String& text) {
    return convertTo<CUTF16String>(text, CUTF16CharEncoding::kTag, getNullUTF16String, true);
}
String toUTF16Encoded(const String& text) {
    return convertTo<CUTF16String>(text, CUTF16CharEncoding::kTag, getNullUTF16String, false);
}
String toLatin1(const String& text) {
    return convertTo<CLatin1String>(text, CLatin1CharEncoding::kTag, getNullLatin1String, true);
}
String toLatin1Encoded(const String& text) {
    return convertTo<CLatin1String>(text, CLatin1CharEncoding::kTag, getNullLatin1String, false);
}
String toUTF32(const String& text) {
    return convertTo<CUTF32String>(text, CUTF32CharEncoding::kTag, getNullUTF32String, false);
}

std::string toUtf8Text(const String& text) {
    if (text->isNull())
        return {};
    const String bytes = toUTF8Encoded(text);
    return std::string(reinterpret_cast<const char*>(bytes->getData()), static_cast<size_t>(bytes->getByteLength()));
}

std::string toUtf8StdString(std::u16string text) {
    const size_t units = std::char_traits<char16_t>::length(text.c_str());
    if (units > INT32_MAX / 2)
        detail::throwTextTooLong();
    std::string out(units * 3, '\0');
    int32_t chars = 0;
    const int32_t written =
        detail::utf16ToUtf8(reinterpret_cast<const uint8_t*>(text.data()),
                            static_cast<int32_t>(units * 2),
                            reinterpret_cast<uint8_t*>(out.data()), chars);
    out.resize(static_cast<size_t>(written));
    return out;
}

std::u16string toWideStdString(std::string text) {
    const size_t bytes = std::strlen(text.c_str());
    if (bytes > INT32_MAX / 2)
        detail::throwTextTooLong();
    std::u16string out(bytes, u'\0');
    int32_t chars = 0;
    const int32_t written =
        detail::utf8ToUtf16(reinterpret_cast<const uint8_t*>(text.data()),
                            static_cast<int32_t>(bytes), reinterpret_cast<uint8_t*>(out.data()),
                            chars);
    out.resize(static_cast<size_t>(written / 2));
    return out;
}

namespace {

// Copies into an exactly sized array when the worst-case one is mostly unused.
template <class Unit>
Unit* shrinkToFit(Unit* array, size_t capacityUnits, size_t usedUnits) {
    if (capacityUnits <= 2 * usedUnits + 64)
        return array;
    Unit* exact = new Unit[usedUnits + 1];
    std::memcpy(exact, array, (usedUnits + 1) * sizeof(Unit));
    delete[] array;
    return exact;
}

}  // namespace

char* newUtf8Array(const char16_t* text, int32_t byteLength, int32_t* outLength) {
    if (!text)
        byteLength = 0;
    else if (byteLength < 0)
        byteLength = bytesOfUnits(static_cast<int32_t>(std::char_traits<char16_t>::length(text)), 2);
    const size_t capacity = size_t(byteLength / 2) * 3 + 1;
    char* array = new char[capacity];
    int32_t chars = 0;
    const int32_t written =
        text ? detail::utf16ToUtf8(reinterpret_cast<const uint8_t*>(text), byteLength,
                                   reinterpret_cast<uint8_t*>(array), chars)
             : 0;
    array[written] = '\0';
    if (outLength)
        *outLength = written;
    return shrinkToFit(array, capacity, static_cast<size_t>(written));
}

char16_t* newUtf16Array(const char* utf8, int32_t byteLength, int32_t* outLength) {
    if (!utf8)
        byteLength = 0;
    else if (byteLength < 0)
        byteLength = bytesOfUnits(static_cast<int32_t>(std::strlen(utf8)), 1);
    const size_t capacity = size_t(byteLength) + 1;
    char16_t* array = new char16_t[capacity];
    int32_t chars = 0;
    const int32_t written =
        utf8 ? detail::utf8ToUtf16(reinterpret_cast<const uint8_t*>(utf8), byteLength,
                                   reinterpret_cast<uint8_t*>(array), chars)
             : 0;
    array[written / 2] = u'\0';
    if (outLength)
        *outLength = written;
    return shrinkToFit(array, capacity, static_cast<size_t>(written / 2));
}

int formatInCLocale(char* dest, size_t size, const char* format, ...) {
    if (dest == nullptr || size == 0)
        return -1;
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(0));
    const locale_t previous = cLocale ? uselocale(cLocale) : locale_t(0);
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(dest, size, format, args);
    va_end(args);
    if (previous)
        uselocale(previous);
    if (n < 0) {
        dest[0] = '\0';
        return -1;
    }
    return static_cast<size_t>(n) >= size ? -1 : n;
}

}  // namespace zimra
