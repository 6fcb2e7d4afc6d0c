// The shaping, placeholder and numbering rules the name converters share, for 8-bit and UTF-16 text.
#pragma once

#include "fs/CISOLevel1NameConverter.h"

#include <algorithm>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>

namespace fs::namerules {

using Limits = CISOFilesystem::CISOLevel1NameConverter::Limits;

template <class C>
constexpr C kPlaceholder = static_cast<C>(1);

template <class C>
std::basic_string<C> lit(const char* ascii) {
    std::basic_string<C> out;
    for (; *ascii; ++ascii)
        out.push_back(static_cast<C>(*ascii));
    return out;
}

template <class C>
C upper(C c) {
    return c >= 'a' && c <= 'z' ? static_cast<C>(c - 'a' + 'A') : c;
}

template <class C>
bool equalsNoCase(std::basic_string_view<C> a, const char* b) {
    std::size_t i = 0;
    for (; b[i]; ++i)
        if (i >= a.size() || upper<C>(a[i]) != upper<C>(static_cast<C>(b[i])))
            return false;
    return i == a.size();
}

template <class C>
bool isHighSurrogate(C c) {
    return sizeof(C) == 2 && c >= 0xD800 && c <= 0xDBFF;
}

template <class C>
bool isLowSurrogate(C c) {
    return sizeof(C) == 2 && c >= 0xDC00 && c <= 0xDFFF;
}

// At most `limit` units, never ending inside a surrogate pair: other readers cannot convert half
// a character.
template <class C>
std::basic_string_view<C> cut(std::basic_string_view<C> text, std::int64_t limit) {
    if (limit < 0)
        limit = 0;
    std::size_t n = std::min<std::size_t>(text.size(), static_cast<std::size_t>(limit));
    if (n > 0 && n < text.size() && isHighSurrogate(text[n - 1]) && isLowSurrogate(text[n]))
        --n;
    return text.substr(0, n);
}

template <class C>
struct Split {
    std::basic_string_view<C> name;
    std::basic_string_view<C> extension;  // the dot included
    bool hasExtension;
};

template <class C>
Split<C> splitAtLastDot(std::basic_string_view<C> text) {
    const auto dot = text.rfind(static_cast<C>('.'));
    if (dot == std::basic_string_view<C>::npos)
        return {text, {}, false};
    return {text.substr(0, dot), text.substr(dot), true};
}

// ".jpeg" -> ".jpg", ".mpeg" -> ".mpg"; other long extensions are cut.
template <class C>
std::basic_string<C> shortenExtension(std::basic_string_view<C> extension, std::int64_t limit) {
    if (equalsNoCase(extension, ".jpeg"))
        return lit<C>(".jpg");
    if (equalsNoCase(extension, ".mpeg"))
        return lit<C>(".mpg");
    return std::basic_string<C>(cut(extension, limit));
}

template <class C>
std::basic_string<C> shapeLevel1File(std::basic_string_view<C> source, const Limits& l) {
    const auto parts = splitAtLastDot(source);
    std::basic_string<C> out(cut(parts.name, l.namePart));
    if (!parts.hasExtension)
        out.push_back(static_cast<C>('.'));
    else if (static_cast<std::int64_t>(parts.extension.size()) > l.extension)
        out += shortenExtension(parts.extension, l.extension);
    else
        out += parts.extension;
    if (l.version)
        out += lit<C>(";1");
    return out;
}

template <class C>
std::basic_string<C> shapeLongFile(std::basic_string_view<C> source, const Limits& l) {
    const auto parts = splitAtLastDot(source);
    std::basic_string<C> out;
    if (!parts.hasExtension) {
        out = cut(parts.name, l.wholeName - 1);
        out.push_back(static_cast<C>('.'));
    } else if (static_cast<std::int64_t>(source.size()) < l.wholeName) {
        out = source;
    } else {
        out = cut(parts.name, l.wholeName - 4);
        if (static_cast<std::int64_t>(parts.extension.size()) > l.extension &&
            (equalsNoCase(parts.extension, ".jpeg") || equalsNoCase(parts.extension, ".mpeg")))
            out += shortenExtension(parts.extension, 4);
        else
            out += cut(parts.extension, 4);
    }
    if (l.version)
        out += lit<C>(";1");
    return out;
}

template <class C>
std::basic_string<C> shapeWideFile(std::basic_string_view<C> source, const Limits& l) {
    const auto parts = splitAtLastDot(source);
    std::basic_string<C> out(cut(parts.name, l.namePart));
    if (!parts.hasExtension)
        out.push_back(static_cast<C>('.'));
    else
        out += cut(parts.extension, std::min<std::int64_t>(l.extension, l.wholeName - static_cast<std::int64_t>(out.size())));
    if (l.version)
        out += lit<C>(";1");
    return out;
}

// Makes one more place for a digit; false when there is none left to make.
template <class C>
bool growPlaceholders(std::basic_string<C>& part, std::int64_t limit) {
    if (static_cast<std::int64_t>(part.size()) < limit) {
        part.push_back(kPlaceholder<C>);
        return true;
    }
    for (std::size_t i = part.size(); i-- > 0;) {
        if (part[i] != kPlaceholder<C>) {
            // A digit takes the place of a whole character, both halves of a pair.
            if (i > 0 && isLowSurrogate(part[i]) && isHighSurrogate(part[i - 1]))
                part.erase(--i, 1);
            part[i] = kPlaceholder<C>;
            return true;
        }
    }
    return false;
}

template <class C>
bool addFilePlaceholder(std::basic_string<C>& work, const Limits& l) {
    const auto parts = splitAtLastDot(std::basic_string_view<C>(work));
    std::basic_string<C> name(parts.name);
    std::basic_string_view<C> extension = parts.extension;
    std::basic_string_view<C> version;
    if (parts.hasExtension) {
        const auto semicolon = extension.rfind(static_cast<C>(';'));
        if (semicolon != std::basic_string_view<C>::npos) {
            version = extension.substr(semicolon);
            extension = extension.substr(0, semicolon);
        }
    }
    if (!growPlaceholders(name, l.namePart))
        return false;
    std::basic_string<C> out(cut(std::basic_string_view<C>(name), l.namePart));
    if (parts.hasExtension) {
        out += cut(extension, l.extension);
        if (l.version)
            out += version.empty() ? lit<C>(";1") : std::basic_string<C>(version);
    } else {
        out += lit<C>(l.version ? ".;1" : ".");
    }
    work = std::move(out);
    return true;
}

template <class C>
bool addWholePlaceholder(std::basic_string<C>& work, std::int64_t limit) {
    if (!growPlaceholders(work, limit))
        return false;
    work = std::basic_string<C>(cut(std::basic_string_view<C>(work), limit));
    return true;
}

// Writes `counter` into the placeholders, most significant digit first, padded with '_' on the left.
template <class C>
bool fillNumber(const std::basic_string<C>& work, std::basic_string<C>& output, std::int32_t counter,
                std::int64_t namePartLimit) {
    const auto placeholders = static_cast<std::int64_t>(std::count(work.begin(), work.end(), kPlaceholder<C>));
    // ceil(log10(counter)), exactly: 1 needs no digit, 2 to 10 one, 11 to 100 two.
    std::int64_t digits = 0;
    for (std::int64_t power = 1; power < counter; power *= 10)
        ++digits;
    if (digits > namePartLimit || digits > placeholders)
        return false;
    std::basic_string<C> characters;
    std::int64_t n = counter;
    for (std::int64_t i = 0; i < placeholders; ++i) {
        if (i <= digits) {
            characters.push_back(static_cast<C>('0' + n % 10));
            n /= 10;
        } else {
            characters.push_back(static_cast<C>('_'));
        }
    }
    output = work;
    std::size_t next = characters.size();
    for (auto& c : output)
        if (c == kPlaceholder<C>)
            c = characters[--next];
    return true;
}

// `taken` remembers, per work name, the counter below which every number is known to give a used
// name. Used names are never removed and a work name is always first tried with the same counter,
// so starting there finds the same number as counting up from the beginning, without the
// quadratic search through a directory full of names that shape alike.
template <class C>
bool findFreeNumber(const std::basic_string<C>& work, std::int32_t& counter, std::int64_t namePartLimit,
                    const std::set<std::basic_string<C>>& used,
                    std::unordered_map<std::basic_string<C>, std::int32_t>& taken) {
    std::int32_t& known = taken[work];
    if (known > counter)
        counter = known;
    std::basic_string<C> scratch;
    for (;;) {
        if (!fillNumber(work, scratch, counter, namePartLimit)) {
            known = counter;
            return false;
        }
        if (!used.count(scratch)) {
            known = counter;
            return true;
        }
        ++counter;
    }
}

// Walks from the last character to the first; the version suffix and the extension's dot stay.
template <class C, class MapOne>
void mapCharacters(std::basic_string<C>& work, std::int32_t kind, const Limits& l, MapOne mapOne) {
    const auto length = static_cast<std::int32_t>(work.size());
    const std::int32_t last = length - 1;
    std::int32_t i = last;
    if (kind == 0 && l.version) {
        const auto semicolon = work.rfind(static_cast<C>(';'));
        if (semicolon != std::basic_string<C>::npos)
            i = static_cast<std::int32_t>(semicolon) - 1;
    }
    bool extensionDotSeen = false;
    for (; i >= 0; --i) {
        const C c = work[i];
        if (c == static_cast<C>('.')) {
            if (kind == 1 && l.directoryDots)
                continue;
            if (kind != 1 && !extensionDotSeen) {
                extensionDotSeen = true;
                continue;
            }
        }
        work[i] = mapOne(c, i, last);
    }
}

}  // namespace fs::namerules
