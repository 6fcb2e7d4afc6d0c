// Strings of one text in every encoding and as slices, for tests that run one table over all of them.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "zimra/CCharIterator.h"
#include "zimra/CharCodec.h"
#include "zimra/String.h"
#include "zimra/StringConversion.h"

namespace zimra::test {

enum class Form { kUtf16, kUtf8, kUtf32, kLatin1, kCodePage, kUtf8Slice, kUtf16Slice };

inline const std::vector<Form>& allForms() {
    static const std::vector<Form> forms = {Form::kUtf16,    Form::kUtf8,      Form::kUtf32,
                                            Form::kLatin1,   Form::kCodePage,  Form::kUtf8Slice,
                                            Form::kUtf16Slice};
    return forms;
}

inline const char* formName(Form f) {
    switch (f) {
    case Form::kUtf16: return "UTF-16";
    case Form::kUtf8: return "UTF-8";
    case Form::kUtf32: return "UTF-32";
    case Form::kLatin1: return "Latin-1";
    case Form::kCodePage: return "code page";
    case Form::kUtf8Slice: return "UTF-8 slice";
    default: return "UTF-16 slice";
    }
}

inline bool fits(Form f, const std::u32string& text) {
    for (char32_t c : text) {
        if (f == Form::kLatin1 && c > 0xFF)
            return false;
        if (f == Form::kCodePage && codec::windows1252FromCodePoint(c) < 0)
            return false;
    }
    return true;
}

// The text in the form; a slice sits between other characters of a longer string. Forms that
// cannot hold the text give the null String.
inline String make(Form f, const std::u32string& text) {
    if (!fits(f, text))
        return String();
    const String utf32(text.c_str());
    switch (f) {
    case Form::kUtf16: return toWChar(utf32);
    case Form::kUtf8: return toUTF8(utf32);
    case Form::kUtf32: return utf32;
    case Form::kLatin1: return toLatin1(utf32);
    case Form::kCodePage: return toCodePage(utf32);
    case Form::kUtf8Slice:
    case Form::kUtf16Slice: {
        const std::u32string padded = U"\u00e9<" + text + U">\U0001F600";
        const String outer = f == Form::kUtf8Slice ? toUTF8(String(padded.c_str()))
                                                   : toWChar(String(padded.c_str()));
        return outer->slice(2, 2 + static_cast<int32_t>(text.size()));
    }
    }
    return String();
}

inline std::u32string codePoints(const IString& s) {
    std::u32string out;
    CCharIterator it;
    it.start(s);
    while (it.step())
        out.push_back(static_cast<char32_t>(it.getChar()));
    return out;
}

inline std::u32string codePoints(const String& s) { return codePoints(*s); }

// UTF-16 text for the char16_t forms of the operations.
inline std::u16string utf16(const std::u32string& text) {
    std::u16string out;
    for (char32_t c : text) {
        if (c >= 0x10000) {
            out.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(c));
        }
    }
    return out;
}

// The byte offset of a character index, counted independently of the operations under test.
inline int32_t offsetOf(const String& s, int32_t index) {
    CCharIterator it;
    it.start(*s);
    int32_t i = 0;
    while (it.step()) {
        if (i++ == index)
            return it.getPosition().byteOffset;
    }
    return s->getByteLength();
}

inline std::string printable(const std::u32string& text) {
    std::string out;
    for (char32_t c : text) {
        if (c >= 0x20 && c < 0x7F) {
            out.push_back(static_cast<char>(c));
        } else {
            char buf[16];
            std::snprintf(buf, sizeof buf, "<U+%04X>", static_cast<unsigned>(c));
            out += buf;
        }
    }
    return out;
}

}  // namespace zimra::test
