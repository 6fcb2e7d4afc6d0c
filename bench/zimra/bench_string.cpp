// String operations side by side with std::u16string / std::string and ICU on the same text.
#include <benchmark/benchmark.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <cwctype>
#include <string>

#include "zimra/String.h"
#include "zimra/StringConversion.h"

namespace {

using zimra::String;

// About 64 KiB of prose with accented letters, a dash and an emoji, the searched word once at
// the end: what the program's own texts (file names, messages, log lines) look like, at length.
const std::u16string& text16() {
    static const std::u16string text = [] {
        const std::u16string paragraph =
            u"The burner writes the session to the disc, then the drive verifies each sector "
            u"against the image \u2014 caf\u00e9 cr\u00e8me, M\u00fcller & Stra\u00dfe, "
            u"na\u00efve r\u00e9sum\u00e9s \U0001F600. When the medium is full the next file "
            u"starts a new disc, and the listing names every track on the line.\n";
        std::u16string out;
        while (out.size() < 32 * 1024)
            out += paragraph;
        return out + u"the needle in the haystack";
    }();
    return text;
}

const std::string& text8() {
    static const std::string text = zimra::toUtf8StdString(text16());
    return text;
}

std::u16string upperAscii(std::u16string s) {
    for (char16_t& c : s)
        if (c >= u'a' && c <= u'z')
            c = static_cast<char16_t>(c - 0x20);
    return s;
}

const String& string16() {
    static const String s = zimra::fromWChar(text16().c_str(), static_cast<int32_t>(text16().size()));
    return s;
}
const String& string8() {
    static const String s = zimra::fromUTF8(text8().c_str(), static_cast<int32_t>(text8().size()));
    return s;
}
const String& upperString16() {
    static const std::u16string upper = upperAscii(text16());
    static const String s = zimra::fromWChar(upper.c_str(), static_cast<int32_t>(upper.size()));
    return s;
}
const std::u16string& upperText16() {
    static const std::u16string upper = upperAscii(text16());
    return upper;
}

const UChar* icu(const std::u16string& s) { return reinterpret_cast<const UChar*>(s.c_str()); }

void setBytes(benchmark::State& state, size_t bytes) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
}

// UTF-8 to UTF-16 -------------------------------------------------------------------------

void Utf8ToUtf16_String(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(zimra::toWChar(string8()));
    setBytes(state, text8().size());
}
void Utf8ToUtf16_ICU(benchmark::State& state) {
    for (auto _ : state) {
        std::u16string out(text8().size() + 1, u'\0');
        int32_t length = 0;
        UErrorCode error = U_ZERO_ERROR;
        u_strFromUTF8(reinterpret_cast<UChar*>(out.data()), static_cast<int32_t>(out.size()),
                      &length, text8().data(), static_cast<int32_t>(text8().size()), &error);
        out.resize(static_cast<size_t>(length));
        benchmark::DoNotOptimize(out);
    }
    setBytes(state, text8().size());
}

// UTF-16 to UTF-8 -------------------------------------------------------------------------

void Utf16ToUtf8_String(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(zimra::toUTF8(string16()));
    setBytes(state, text16().size() * 2);
}
void Utf16ToUtf8_ICU(benchmark::State& state) {
    for (auto _ : state) {
        std::string out(text16().size() * 3 + 1, '\0');
        int32_t length = 0;
        UErrorCode error = U_ZERO_ERROR;
        u_strToUTF8(out.data(), static_cast<int32_t>(out.size()), &length, icu(text16()),
                    static_cast<int32_t>(text16().size()), &error);
        out.resize(static_cast<size_t>(length));
        benchmark::DoNotOptimize(out);
    }
    setBytes(state, text16().size() * 2);
}

// find --------------------------------------------------------------------------------------

void Find16_String(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(string16()->find(u"needle", 0));
    setBytes(state, text16().size() * 2);
}
void Find16_StdU16String(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(text16().find(u"needle"));
    setBytes(state, text16().size() * 2);
}
void Find16_ICU(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(u_strFindFirst(icu(text16()), static_cast<int32_t>(text16().size()),
                                                reinterpret_cast<const UChar*>(u"needle"), 6));
    setBytes(state, text16().size() * 2);
}
void Find8_String(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(string8()->find("needle", 0));
    setBytes(state, text8().size());
}
void Find8_StdString(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(text8().find("needle"));
    setBytes(state, text8().size());
}

// compare ignoring case -----------------------------------------------------------------------

void CompareNoCase16_String(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(string16()->compareNoCase(*upperString16(), 0, -1));
    setBytes(state, text16().size() * 2);
}
void CompareNoCase16_StdU16String(benchmark::State& state) {
    // The standard library has no caseless comparison of its own; towlower per character is
    // what a program built on it would write.
    for (auto _ : state) {
        const std::u16string& a = text16();
        const std::u16string& b = upperText16();
        const bool less = std::lexicographical_compare(
            a.begin(), a.end(), b.begin(), b.end(), [](char16_t x, char16_t y) {
                return std::towlower(static_cast<wint_t>(x)) < std::towlower(static_cast<wint_t>(y));
            });
        benchmark::DoNotOptimize(less);
    }
    setBytes(state, text16().size() * 2);
}
void CompareNoCase16_ICU(benchmark::State& state) {
    for (auto _ : state) {
        UErrorCode error = U_ZERO_ERROR;
        benchmark::DoNotOptimize(u_strCaseCompare(icu(text16()), static_cast<int32_t>(text16().size()),
                                                  icu(upperText16()),
                                                  static_cast<int32_t>(upperText16().size()),
                                                  U_FOLD_CASE_DEFAULT, &error));
    }
    setBytes(state, text16().size() * 2);
}

// replace all -------------------------------------------------------------------------------

void ReplaceAll16_String(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(string16()->replaceAll(u"the", u"a"));
    setBytes(state, text16().size() * 2);
}
void ReplaceAll16_StdU16String(benchmark::State& state) {
    const std::u16string find = u"the";
    const std::u16string by = u"a";
    for (auto _ : state) {
        const std::u16string& text = text16();
        std::u16string out;
        out.reserve(text.size());
        size_t from = 0;
        for (size_t at = text.find(find); at != std::u16string::npos; at = text.find(find, from)) {
            out.append(text, from, at - from);
            out += by;
            from = at + find.size();
        }
        out.append(text, from, std::u16string::npos);
        benchmark::DoNotOptimize(out);
    }
    setBytes(state, text16().size() * 2);
}
void ReplaceAll16_ICU(benchmark::State& state) {
    const icu::UnicodeString source(false, icu(text16()), static_cast<int32_t>(text16().size()));
    const icu::UnicodeString find(u"the");
    const icu::UnicodeString by(u"a");
    for (auto _ : state) {
        icu::UnicodeString out(source);
        out.findAndReplace(find, by);
        benchmark::DoNotOptimize(out.getBuffer());
    }
    setBytes(state, text16().size() * 2);
}
void ReplaceAll8_String(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(string8()->replaceAll("the", "a"));
    setBytes(state, text8().size());
}
void ReplaceAll8_StdString(benchmark::State& state) {
    const std::string find = "the";
    const std::string by = "a";
    for (auto _ : state) {
        const std::string& text = text8();
        std::string out;
        out.reserve(text.size());
        size_t from = 0;
        for (size_t at = text.find(find); at != std::string::npos; at = text.find(find, from)) {
            out.append(text, from, at - from);
            out += by;
            from = at + find.size();
        }
        out.append(text, from, std::string::npos);
        benchmark::DoNotOptimize(out);
    }
    setBytes(state, text8().size());
}

// upper-casing ------------------------------------------------------------------------------

void ToUpper16_String(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(string16()->toUpper());
    setBytes(state, text16().size() * 2);
}
void ToUpper16_StdU16String(benchmark::State& state) {
    for (auto _ : state) {
        std::u16string out(text16());
        std::transform(out.begin(), out.end(), out.begin(), [](char16_t c) {
            return static_cast<char16_t>(std::towupper(static_cast<wint_t>(c)));
        });
        benchmark::DoNotOptimize(out);
    }
    setBytes(state, text16().size() * 2);
}
void ToUpper16_ICU(benchmark::State& state) {
    for (auto _ : state) {
        std::u16string out(text16().size() + 64, u'\0');
        UErrorCode error = U_ZERO_ERROR;
        const int32_t length = u_strToUpper(reinterpret_cast<UChar*>(out.data()),
                                            static_cast<int32_t>(out.size()), icu(text16()),
                                            static_cast<int32_t>(text16().size()), "", &error);
        out.resize(static_cast<size_t>(length));
        benchmark::DoNotOptimize(out);
    }
    setBytes(state, text16().size() * 2);
}
void ToUpper8_String(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(string8()->toUpper());
    setBytes(state, text8().size());
}
void ToUpper8_ICU(benchmark::State& state) {
    for (auto _ : state) {
        // ICU case-maps UTF-8 only through UTF-16 or its edits API; the round trip is its cost.
        std::u16string wide(text8().size() + 1, u'\0');
        int32_t length = 0;
        UErrorCode error = U_ZERO_ERROR;
        u_strFromUTF8(reinterpret_cast<UChar*>(wide.data()), static_cast<int32_t>(wide.size()),
                      &length, text8().data(), static_cast<int32_t>(text8().size()), &error);
        std::u16string upper(static_cast<size_t>(length) + 64, u'\0');
        length = u_strToUpper(reinterpret_cast<UChar*>(upper.data()), static_cast<int32_t>(upper.size()),
                              reinterpret_cast<const UChar*>(wide.data()), length, "", &error);
        std::string out(static_cast<size_t>(length) * 3 + 1, '\0');
        u_strToUTF8(out.data(), static_cast<int32_t>(out.size()), &length,
                    reinterpret_cast<const UChar*>(upper.data()), length, &error);
        out.resize(static_cast<size_t>(length));
        benchmark::DoNotOptimize(out);
    }
    setBytes(state, text8().size());
}

}  // namespace

BENCHMARK(Utf8ToUtf16_String);
BENCHMARK(Utf8ToUtf16_ICU);
BENCHMARK(Utf16ToUtf8_String);
BENCHMARK(Utf16ToUtf8_ICU);
BENCHMARK(Find16_String);
BENCHMARK(Find16_StdU16String);
BENCHMARK(Find16_ICU);
BENCHMARK(Find8_String);
BENCHMARK(Find8_StdString);
BENCHMARK(CompareNoCase16_String);
BENCHMARK(CompareNoCase16_StdU16String);
BENCHMARK(CompareNoCase16_ICU);
BENCHMARK(ReplaceAll16_String);
BENCHMARK(ReplaceAll16_StdU16String);
BENCHMARK(ReplaceAll16_ICU);
BENCHMARK(ReplaceAll8_String);
BENCHMARK(ReplaceAll8_StdString);
BENCHMARK(ToUpper16_String);
BENCHMARK(ToUpper16_StdU16String);
BENCHMARK(ToUpper16_ICU);
BENCHMARK(ToUpper8_String);
BENCHMARK(ToUpper8_ICU);

BENCHMARK_MAIN();
