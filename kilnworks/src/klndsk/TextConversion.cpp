// Text conversion, cleaning, escaping and locale comparison of the application services.
#include "klndsk/TextConversion.h"

#include <locale.h>
#include <wchar.h>
#include <wctype.h>

#include <cstdint>

#include "zimra/CGlobalObjFactory.h"
#include "zimra/IPathes.h"
#include "zimra/StringConversion.h"

namespace klndsk {

namespace text_conversion {

bool isXmlChar(uint32_t cp) {
    return cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp <= 0xD7FF) || (cp >= 0xE000 && cp <= 0xFFFD) ||
           (cp >= 0x10000 && cp <= 0x10FFFF);
}

// The length of the valid UTF-8 sequence at `at` and its code point; 0 when none starts there.
size_t decodeUtf8(const std::string& text, size_t at, uint32_t& cp) {
    const auto lead = static_cast<unsigned char>(text[at]);
    size_t length;
    if (lead < 0x80) {
        cp = lead;
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        cp = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        cp = lead & 0x07;
    } else {
        return 0;
    }
    if (at + length > text.size())
        return 0;
    for (size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[at + k]);
        if ((next & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (next & 0x3F);
    }
    if ((length == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
        (length == 4 && (cp < 0x10000 || cp > 0x10FFFF)))
        return 0;
    return length;
}

std::wstring toWide32(const std::u16string& text) {
    std::wstring out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            out += static_cast<wchar_t>(0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else {
            out += static_cast<wchar_t>(unit);
        }
    }
    return out;
}

}  // namespace text_conversion

zimra::String StringFromCString(const std::u16string& text) {
    return zimra::fromWChar(text.data(), static_cast<int32_t>(text.size()));
}

std::u16string CStringFromString(const zimra::String& text) {
    const zimra::String wide = zimra::toWCharEncoded(text);
    return std::u16string(reinterpret_cast<const char16_t*>(wide->getData()),
                          static_cast<size_t>(wide->getByteLength()) / 2);
}

std::u16string CStringFromUri(const zimra::P<zimra::IURI>& uri) {
    if (!uri)
        return std::u16string();
    return CStringFromString(zimra::get<zimra::IPathes>()->uriToPath(*uri, true));
}

std::u16string Utf8ToWide(const std::string& text) {
    return CStringFromString(zimra::fromUTF8(std::string_view(text)));
}

std::string WideToUtf8(const std::u16string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t cp = text[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            continue;
        }
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

std::u16string JoinWithComma(const std::u16string& first, const std::u16string& second) {
    if (second.empty())
        return first;
    if (first.empty())
        return second;
    return first + u", " + second;
}

std::u16string RemoveInvalidFileNameChars(const std::u16string& text) {
    static const std::u16string invalid = u"*\\:;?/<>|\"";
    std::u16string out;
    out.reserve(text.size());
    for (const char16_t c : text) {
        if (c < 0x20 || invalid.find(c) != std::u16string::npos)
            continue;
        out += c;
    }
    return out;
}

std::string SanitizeUtf8ForXml(const std::string& text, bool* changed, char replacement) {
    std::string out;
    out.reserve(text.size());
    bool any = false;
    size_t at = 0;
    while (at < text.size()) {
        uint32_t cp = 0;
        const size_t length = text_conversion::decodeUtf8(text, at, cp);
        if (length > 0 && text_conversion::isXmlChar(cp)) {
            out.append(text, at, length);
            at += length;
            continue;
        }
        any = true;
        if (replacement != 0)
            out += replacement;
        // An undecodable byte counts as a sequence of one byte.
        at += length > 0 ? length : 1;
    }
    if (changed)
        *changed = any;
    return out;
}

std::u16string RemoveUnpairedSurrogates(const std::u16string& text) {
    std::u16string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            if (i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
                out += unit;
                out += text[++i];
            }
            continue;
        }
        if (unit >= 0xDC00 && unit <= 0xDFFF)
            continue;
        out += unit;
    }
    return out;
}

std::u16string EscapeUriText(const std::u16string& text) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::u16string out;
    out.reserve(text.size() * 3);
    for (const char16_t unit : text) {
        const bool kept = (unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z') ||
                          (unit >= u'0' && unit <= u'9') || std::u16string_view(u" !'()*-./:_~").find(unit) !=
                                                                 std::u16string_view::npos;
        if (kept) {
            out += unit;
        } else if (unit <= 0xFF) {
            out += u'%';
            out += static_cast<char16_t>(kDigits[unit >> 4]);
            out += static_cast<char16_t>(kDigits[unit & 15]);
        } else {
            out += u"%u";
            for (int shift = 12; shift >= 0; shift -= 4)
                out += static_cast<char16_t>(kDigits[(unit >> shift) & 15]);
        }
    }
    return out;
}

int CompareStringsLocale(const std::u16string& first, const std::u16string& second, bool caseSensitive) {
    static locale_t userLocale = [] {
        locale_t made = newlocale(LC_COLLATE_MASK | LC_CTYPE_MASK, "", static_cast<locale_t>(0));
        return made ? made : newlocale(LC_COLLATE_MASK | LC_CTYPE_MASK, "C", static_cast<locale_t>(0));
    }();
    if (!userLocale)
        return 0;
    std::wstring a = text_conversion::toWide32(first);
    std::wstring b = text_conversion::toWide32(second);
    if (!caseSensitive) {
        for (wchar_t& c : a)
            c = static_cast<wchar_t>(towlower_l(static_cast<wint_t>(c), userLocale));
        for (wchar_t& c : b)
            c = static_cast<wchar_t>(towlower_l(static_cast<wint_t>(c), userLocale));
    }
    const int result = wcscoll_l(a.c_str(), b.c_str(), userLocale);
    return result < 0 ? -1 : result > 0 ? 1 : 0;
}

}  // namespace klndsk
