// The five character encodings: iconv's verdict on valid text, the framework's rules on invalid text.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "testsupport/RunTool.h"
#include "zimra/CCPCharEncoding.h"
#include "zimra/CLatin1CharEncoding.h"
#include "zimra/CMethodNotImplementedError.h"
#include "zimra/CUTF16CharEncoding.h"
#include "zimra/CUTF32CharEncoding.h"
#include "zimra/CUTF8CharEncoding.h"
#include "zimra/CharCodec.h"
#include "zimra/Create.h"

using namespace zimra;

namespace {

using Bytes = std::vector<uint8_t>;

struct Encodings {
    P<ICharEncoding> utf16 = create<CUTF16CharEncoding>();
    P<ICharEncoding> utf8 = create<CUTF8CharEncoding>();
    P<ICharEncoding> utf32 = create<CUTF32CharEncoding>();
    P<ICharEncoding> latin1 = create<CLatin1CharEncoding>();
    P<ICharEncoding> codePage = create<CCPCharEncoding>();
    std::vector<ICharEncoding*> all() const {
        return {utf16.get(), utf8.get(), utf32.get(), latin1.get(), codePage.get()};
    }
};

Bytes iconv(const std::string& from, const std::string& to, const Bytes& input, bool* ok = nullptr) {
    if (kiln::test::findTool("iconv").empty())
        ADD_FAILURE() << "checker program 'iconv' is not installed";
    auto result = kiln::test::runTool({"iconv", "-f", from, "-t", to},
                                      std::string(input.begin(), input.end()));
    if (ok)
        *ok = result.ok();
    else
        EXPECT_TRUE(result.ok()) << from << " -> " << to << ": " << result.err;
    return Bytes(result.out.begin(), result.out.end());
}

Bytes encodeAll(const ICharEncoding& encoding, const std::vector<uint32_t>& cps) {
    Bytes out(cps.size() * 4 + 4);
    int32_t position = 0;
    for (uint32_t cp : cps)
        position = encoding.encodeChar(cp, out.data(), static_cast<int32_t>(out.size()), position);
    out.resize(static_cast<size_t>(position));
    return out;
}

std::vector<uint32_t> decodeAll(const ICharEncoding& encoding, const Bytes& bytes) {
    std::vector<uint32_t> cps;
    const int32_t length = static_cast<int32_t>(bytes.size());
    uint32_t cp;
    for (int32_t p = 0; (p = encoding.decodeNextValidChar(cp, bytes.data(), length, p)) >= 0;)
        cps.push_back(cp);
    return cps;
}

// A spread of every kind of scalar value: all boundaries of the UTF-8 and UTF-16 forms and a
// sample of each plane, surrogates left out.
std::vector<uint32_t> sampleScalars() {
    std::vector<uint32_t> cps;
    for (uint32_t cp = 0; cp <= 0x10FFFF; cp += (cp < 0x800 ? 1 : 61)) {
        if (!codec::isSurrogate(cp))
            cps.push_back(cp);
    }
    for (uint32_t cp : {0x7Fu, 0x80u, 0x7FFu, 0x800u, 0xD7FFu, 0xE000u, 0xFFFDu, 0xFFFFu, 0x10000u,
                        0x10FFFFu})
        cps.push_back(cp);
    return cps;
}

Bytes utf32Bytes(const std::vector<uint32_t>& cps) {
    Bytes out(cps.size() * 4);
    for (size_t i = 0; i < cps.size(); ++i)
        codec::storeUnit32(out.data() + i * 4, cps[i]);
    return out;
}

}  // namespace

TEST(CharEncoding, TagsNamesAndWidthsIdentifyTheEncodings) {
    Encodings e;
    struct Case {
        ICharEncoding* encoding;
        uint32_t tag;
        const char* name;
        int32_t maxBytes;
        bool backward;
    } cases[] = {
        {e.utf16.get(), 0x36314655, "UTF-16", 4, true},  {e.utf8.get(), 0x38465455, "UTF-8", 4, true},
        {e.utf32.get(), 0x32334655, "UTF-32", 4, true},  {e.latin1.get(), 0x3154414C, "Latin-1", 1, true},
        {e.codePage.get(), 0x47504443, "CodePage", 1, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.encoding->getTag(), c.tag) << c.name;
        EXPECT_STREQ(c.encoding->getName(), c.name);
        EXPECT_EQ(c.encoding->getMaxBytesPerChar(), c.maxBytes) << c.name;
        EXPECT_EQ(c.encoding->canDecodeBackward(), c.backward) << c.name;
    }
}

TEST(CharEncoding, UnicodeFormsAgreeWithIconvOnValidText) {
    Encodings e;
    const auto cps = sampleScalars();
    const Bytes utf8 = encodeAll(*e.utf8, cps);
    // iconv reads our UTF-8 and must write exactly what our UTF-16 and UTF-32 encoders write.
    EXPECT_EQ(iconv("UTF-8", "UTF-16LE", utf8), encodeAll(*e.utf16, cps));
    EXPECT_EQ(iconv("UTF-8", "UTF-32LE", utf8), encodeAll(*e.utf32, cps));
    EXPECT_EQ(iconv("UTF-32LE", "UTF-8", utf32Bytes(cps)), utf8);
    // And our decoders read iconv's output back to the same characters.
    EXPECT_EQ(decodeAll(*e.utf16, iconv("UTF-32LE", "UTF-16LE", utf32Bytes(cps))), cps);
    EXPECT_EQ(decodeAll(*e.utf8, iconv("UTF-32LE", "UTF-8", utf32Bytes(cps))), cps);
    EXPECT_EQ(e.utf8->countChars(utf8.data(), static_cast<int32_t>(utf8.size()), 0),
              static_cast<int32_t>(cps.size()));
}

TEST(CUTF8CharEncoding, RejectsWhatIconvRejectsAndDecodesWhatItAccepts) {
    Encodings e;
    const std::vector<Bytes> sequences = {
        {0x41},                    // ASCII
        {0xC2, 0x80},              // smallest two-byte form
        {0xDF, 0xBF},              // largest two-byte form
        {0xE0, 0xA0, 0x80},        // smallest three-byte form
        {0xED, 0x9F, 0xBF},        // last before the surrogates
        {0xEE, 0x80, 0x80},        // first after the surrogates
        {0xF0, 0x90, 0x80, 0x80},  // smallest four-byte form
        {0xF4, 0x8F, 0xBF, 0xBF},  // U+10FFFF
        {0xC0, 0x80},              // overlong NUL
        {0xC1, 0x81},              // overlong 'A'
        {0xC0, 0xAF},              // overlong '/'
        {0xE0, 0x80, 0x80},        // overlong three-byte NUL
        {0xE0, 0x80, 0xAF},        // overlong three-byte '/'
        {0xE0, 0x9F, 0xBF},        // overlong three-byte U+07FF
        {0xF0, 0x80, 0x80, 0xAF},  // overlong four-byte '/'
        {0xF0, 0x8F, 0xBF, 0xBF},  // overlong four-byte U+FFFF
        {0xED, 0xA0, 0x80},        // encoded high surrogate
        {0xED, 0xBF, 0xBF},        // encoded low surrogate
        {0xF4, 0x90, 0x80, 0x80},  // above U+10FFFF
        {0xF5, 0x80, 0x80, 0x80},  // lead beyond the range
        {0xF8, 0x88, 0x80, 0x80, 0x80},
        {0xFF},
        {0x80},                    // stray continuation byte
        {0xC2},                    // cut off
        {0xE2, 0x82},              // cut off
        {0xF0, 0x9F, 0x98},        // cut off
        {0xC2, 0x41},              // continuation missing
        {0xE2, 0x28, 0xA1},
    };
    for (const Bytes& s : sequences) {
        bool iconvAccepts = false;
        const Bytes expected = iconv("UTF-8", "UTF-32LE", s, &iconvAccepts);
        uint32_t cp = 0;
        const int32_t length = static_cast<int32_t>(s.size());
        const int32_t end = e.utf8->decodeChar(cp, s.data(), length, 0);
        std::string shown;
        for (uint8_t b : s)
            shown += std::to_string(b) + " ";
        if (iconvAccepts) {
            ASSERT_EQ(expected.size(), 4u) << shown;
            EXPECT_EQ(end, length) << shown;
            EXPECT_EQ(cp, codec::loadUnit32(expected.data())) << shown;
            EXPECT_EQ(e.utf8->getCharLength(s.data(), length, 0), length) << shown;
        } else {
            EXPECT_EQ(end, -1) << shown;
            EXPECT_EQ(e.utf8->getCharLength(s.data(), length, 0), -1) << shown;
        }
    }
}

TEST(CUTF8CharEncoding, RejectsOverlongSequencesEvenWhenStepping) {
    Encodings e;
    // A lenient reader must not find a hidden '/' or NUL inside an overlong form either.
    const Bytes text = {0xC0, 0xAF, 0xE0, 0x80, 0xAF, 0xF0, 0x80, 0x80, 0x80, 'x'};
    EXPECT_EQ(decodeAll(*e.utf8, text), std::vector<uint32_t>{'x'});
    uint32_t cp;
    EXPECT_EQ(e.utf8->decodePrevValidChar(cp, text.data(), 9, 9), -1);
    EXPECT_EQ(e.utf8->countChars(text.data(), 10, 0), 1);
}

TEST(CUTF8CharEncoding, SurrogatesAreNeitherWrittenNorCounted) {
    Encodings e;
    uint8_t buffer[8] = {};
    EXPECT_EQ(e.utf8->encodeChar(0xD800, buffer, 8, 2), 2);
    EXPECT_EQ(e.utf8->getEncodedLength(0xDFFF), 0);
    EXPECT_EQ(e.utf8->getEncodedLength(0x110000), 0);
    EXPECT_EQ(e.utf8->encodeChar(0x110000, buffer, 8, 0), 0);
}

// Long texts of valid characters, ASCII runs and every kind of invalid byte, so that the counting
// shortcuts for whole runs meet invalid bytes at every offset.
TEST(CUTF8CharEncoding, CountsWhatTheOneByOneDecoderFinds) {
    Encodings e;
    const Bytes pieces[] = {{'a'},
                            Bytes(20, 'x'),
                            {0xC3, 0xA9},
                            {0xE4, 0xB8, 0xAD},
                            {0xF0, 0x9F, 0x98, 0x80},
                            {0x80},
                            {0xC0, 0xAF},
                            {0xE0, 0x80, 0x80},
                            {0xED, 0xA0, 0x80},
                            {0xF4, 0x90, 0x80, 0x80},
                            {0xE2, 0x82},
                            {0xF0, 0x9F, 0x98},
                            {0xFF},
                            {0xC2}};
    uint32_t state = 12345;
    auto next = [&] { return state = state * 1103515245u + 12345u, (state >> 16) & 0x7FFF; };
    for (int round = 0; round < 300; ++round) {
        Bytes text;
        const bool mostlyValid = round % 2 == 0;
        while (text.size() < 200) {
            const uint32_t r = next();
            const size_t k = mostlyValid && r % 16 != 0 ? r % 5 : r % std::size(pieces);
            text.insert(text.end(), pieces[k].begin(), pieces[k].end());
        }
        const int32_t length = static_cast<int32_t>(text.size());
        for (int32_t start : {0, 1, 5}) {
            int32_t expected = 0;
            uint32_t cp;
            for (int32_t p = start; (p = e.utf8->decodeNextValidChar(cp, text.data(), length, p)) >= 0;)
                ++expected;
            ASSERT_EQ(e.utf8->countChars(text.data(), length, start), expected) << "round " << round;
        }
    }
}

TEST(CUTF8CharEncoding, StepsOverInvalidBytes) {
    Encodings e;
    const Bytes text = {0x41, 0x80, 0x42};
    EXPECT_EQ(e.utf8->getCharOffset(text.data(), 3, 2), 3);
    EXPECT_EQ(e.utf8->getCharOffset(text.data(), 3, 3), -1);
    EXPECT_EQ(e.utf8->countChars(text.data(), 3, 0), 2);
    EXPECT_EQ(e.utf8->findNextCharStart(text.data(), 3, 1), 2);
    uint32_t cp;
    EXPECT_EQ(e.utf8->decodePrevChar(cp, text.data(), 3, 2), -1);  // ends in a stray byte
    EXPECT_EQ(e.utf8->decodePrevValidChar(cp, text.data(), 3, 2), 0);
    EXPECT_EQ(cp, 0x41u);
    EXPECT_EQ(e.utf8->findPrevCharStart(text.data(), 3, 2), 0);
}

TEST(CUTF8CharEncoding, BackwardDecodingUsesOnlyBytesBeforeThePosition) {
    Encodings e;
    const Bytes text = {'a', 0xE2, 0x82, 0xAC, 'b'};  // a € b
    uint32_t cp;
    EXPECT_EQ(e.utf8->decodePrevChar(cp, text.data(), 5, 4), 1);
    EXPECT_EQ(cp, 0x20ACu);
    // Inside the euro sign: the strict form finds no character ending there, the lenient one
    // skips back to the 'a'.
    EXPECT_EQ(e.utf8->decodePrevChar(cp, text.data(), 5, 3), -1);
    EXPECT_EQ(e.utf8->decodePrevValidChar(cp, text.data(), 5, 3), 0);
    EXPECT_EQ(cp, uint32_t('a'));
    EXPECT_EQ(e.utf8->findPrevCharStart(text.data(), 5, 3), 0);
}

TEST(CUTF16CharEncoding, SurrogateRules) {
    Encodings e;
    uint8_t lone[2];
    codec::storeUnit16(lone, 0xD800);
    uint32_t cp = 0;
    EXPECT_EQ(e.utf16->decodeChar(cp, lone, 2, 0), -1);
    EXPECT_EQ(e.utf16->decodeNextValidChar(cp, lone, 2, 0), -1);
    EXPECT_EQ(e.utf16->decodePrevChar(cp, lone, 2, 2), 0);
    EXPECT_EQ(cp, 0xD800u);  // backwards an unpaired high surrogate stands for itself
    EXPECT_EQ(e.utf16->decodePrevValidChar(cp, lone, 2, 2), -1);

    uint8_t buffer[8] = {};
    EXPECT_EQ(e.utf16->encodeChar(0xD800, buffer, 8, 0), 0);
    EXPECT_EQ(e.utf16->encodeChar(0x110000, buffer, 8, 0), 0);
    EXPECT_EQ(e.utf16->getEncodedLength(0xD800), 0);
    EXPECT_EQ(e.utf16->getEncodedLength(0x110000), 0);

    // 'a', lone low, pair for U+1F600, lone high, 'b'
    uint8_t text[12];
    const uint16_t units[] = {'a', 0xDC00, 0xD83D, 0xDE00, 0xD801, 'b'};
    for (int i = 0; i < 6; ++i)
        codec::storeUnit16(text + 2 * i, units[i]);
    EXPECT_EQ(decodeAll(*e.utf16, Bytes(text, text + 12)),
              (std::vector<uint32_t>{'a', 0x1F600, 'b'}));
    EXPECT_EQ(e.utf16->countChars(text, 12, 0), 3);
    EXPECT_EQ(e.utf16->getCharOffset(text, 12, 2), 8);
    EXPECT_EQ(e.utf16->findNextCharStart(text, 12, 2), 4);
    EXPECT_EQ(e.utf16->getCharLength(text, 12, 4), 4);
    EXPECT_EQ(e.utf16->getCharLength(text, 12, 6), -1);
    EXPECT_EQ(e.utf16->findPrevCharStart(text, 12, 8), 4);
    EXPECT_EQ(e.utf16->findPrevCharStart(text, 12, 4), 0);  // the lone low is stepped over
    EXPECT_EQ(e.utf16->decodePrevValidChar(cp, text, 12, 10), 4);
    EXPECT_EQ(cp, 0x1F600u);
    // A pair cut off by the length does not decode.
    EXPECT_EQ(e.utf16->decodeChar(cp, text, 6, 4), -1);
}

TEST(CharEncoding, BackwardWalksIgnoreACutOffUnitAsForwardWalksDo) {
    Encodings e;
    // Five bytes of UTF-16, seven of UTF-32: the last unit is cut off and is no character.
    const Bytes utf16 = {'a', 0, 'b', 0, 'c'};
    const Bytes utf32 = {'a', 0, 0, 0, 'b', 0, 0};
    struct Case {
        ICharEncoding* encoding;
        const Bytes& text;
        std::vector<uint32_t> expected;
    } cases[] = {{e.utf16.get(), utf16, {'a', 'b'}}, {e.utf32.get(), utf32, {'a'}}};
    for (const auto& c : cases) {
        const int32_t length = static_cast<int32_t>(c.text.size());
        EXPECT_EQ(decodeAll(*c.encoding, c.text), c.expected);
        std::vector<uint32_t> backward;
        uint32_t cp;
        for (int32_t p = length; (p = c.encoding->decodePrevValidChar(cp, c.text.data(), length, p)) >= 0;)
            backward.insert(backward.begin(), cp);
        EXPECT_EQ(backward, c.expected) << c.encoding->getName();
        EXPECT_EQ(c.encoding->findPrevCharStart(c.text.data(), length, length),
                  static_cast<int32_t>(c.expected.size() - 1) * (c.encoding == e.utf16.get() ? 2 : 4));
        EXPECT_EQ(c.encoding->decodePrevChar(cp, c.text.data(), length, length),
                  c.encoding->findPrevCharStart(c.text.data(), length, length));
        EXPECT_EQ(cp, c.expected.back());
    }
}

TEST(CCPCharEncoding, IsWindows1252BothWaysAsIconvConvertsIt) {
    Encodings e;
    Bytes all(256);
    for (int b = 0; b < 256; ++b)
        all[b] = static_cast<uint8_t>(b);
    const uint8_t undefined[] = {0x81, 0x8D, 0x8F, 0x90, 0x9D};
    Bytes defined;
    for (int b = 0; b < 256; ++b) {
        if (std::find(std::begin(undefined), std::end(undefined), b) == std::end(undefined))
            defined.push_back(static_cast<uint8_t>(b));
    }
    const auto expected = iconv("WINDOWS-1252", "UTF-32LE", defined);
    EXPECT_EQ(utf32Bytes(decodeAll(*e.codePage, defined)), expected);
    // The bytes Windows-1252 leaves undefined stand for the C1 controls of the same value, so that
    // no byte is lost on the way through text.
    for (uint8_t b : undefined)
        EXPECT_EQ(ansiByteToUnit(b), char16_t(b));
    EXPECT_EQ(encodeAll(*e.codePage, decodeAll(*e.codePage, all)), all);

    // Encoding: exactly the characters iconv can write are written, as the same bytes.
    std::vector<uint32_t> bmp;
    for (uint32_t cp = 1; cp < 0x10000; ++cp) {
        if (!codec::isSurrogate(cp) && !(cp < 0xA0 && cp >= 0x80))
            bmp.push_back(cp);
    }
    KILN_REQUIRE_TOOL("iconv");
    auto result = kiln::test::runTool({"iconv", "-c", "-f", "UTF-32LE", "-t", "WINDOWS-1252"},
                                      [&] {
                                          Bytes b = utf32Bytes(bmp);
                                          return std::string(b.begin(), b.end());
                                      }());
    EXPECT_EQ(encodeAll(*e.codePage, bmp), Bytes(result.out.begin(), result.out.end()));
    uint8_t buffer[4];
    EXPECT_EQ(e.codePage->encodeChar(0x1F600, buffer, 4, 0), 0);
    EXPECT_EQ(e.codePage->getEncodedLength(0x0100), 0);
    EXPECT_EQ(e.codePage->getEncodedLength(0x20AC), 1);
}

TEST(CLatin1CharEncoding, IsIso8859_1AndWritesAQuestionMarkForWiderCharacters) {
    Encodings e;
    Bytes all(256);
    for (int b = 0; b < 256; ++b)
        all[b] = static_cast<uint8_t>(b);
    EXPECT_EQ(utf32Bytes(decodeAll(*e.latin1, all)), iconv("ISO-8859-1", "UTF-32LE", all));
    EXPECT_EQ(encodeAll(*e.latin1, {0x41, 0xFF, 0x100, 0x20AC, 0x110000}),
              (Bytes{0x41, 0xFF, '?', '?', '?'}));
    EXPECT_EQ(e.latin1->getEncodedLength(0x20AC), 1);
}

TEST(CUTF32CharEncoding, StoresAnyValueAsItIs) {
    Encodings e;
    EXPECT_EQ(encodeAll(*e.utf32, {0x110000, 0xD800}), utf32Bytes({0x110000, 0xD800}));
    EXPECT_EQ(e.utf32->getEncodedLength(0xFFFFFFFF), 4);
    const Bytes text = utf32Bytes({1, 2, 3});
    EXPECT_EQ(e.utf32->countChars(text.data(), 11, 0), 2);  // a cut-off unit is no character
    EXPECT_EQ(e.utf32->getCharOffset(text.data(), 12, 3), 12);
    EXPECT_EQ(e.utf32->getCharOffset(text.data(), 12, 4), -1);
    EXPECT_EQ(e.utf32->getCharOffset(text.data(), 12, 0x40000001), -1);  // 4n overflows 32 bits
}

TEST(CharEncoding, TooLittleRoomWritesNothing) {
    Encodings e;
    struct Case {
        ICharEncoding* encoding;
        uint32_t cp;
    } cases[] = {{e.utf16.get(), 0x41},   {e.utf16.get(), 0x1F600}, {e.utf8.get(), 0x20AC},
                 {e.utf8.get(), 0x1F600}, {e.utf32.get(), 0x41},    {e.latin1.get(), 0x41},
                 {e.codePage.get(), 0x41}};
    for (const auto& c : cases) {
        const int32_t need = c.encoding->getEncodedLength(c.cp);
        uint8_t buffer[8] = {};
        EXPECT_EQ(c.encoding->encodeChar(c.cp, buffer, 2 + need - 1, 2), 2) << c.encoding->getName();
        EXPECT_EQ(Bytes(buffer, buffer + 8), Bytes(8, 0)) << c.encoding->getName();
        EXPECT_EQ(c.encoding->encodeChar(c.cp, buffer, 2 + need, 2), 2 + need)
            << c.encoding->getName();
    }
}

TEST(CharEncoding, ZeroCharactersEndAtOffsetZeroAndTerminatorsAreFound) {
    Encodings e;
    const uint8_t empty[4] = {};
    for (ICharEncoding* encoding : e.all()) {
        EXPECT_EQ(encoding->getCharOffset(empty, 0, 0), 0) << encoding->getName();
        EXPECT_EQ(encoding->countChars(empty, 0, 0), 0) << encoding->getName();
        EXPECT_EQ(encoding->getTerminatedLength(empty), 0) << encoding->getName();
        uint32_t cp;
        EXPECT_EQ(encoding->decodeNextValidChar(cp, empty, 0, 0), -1) << encoding->getName();
    }
    const char16_t wide[] = u"ab\u20AC";
    EXPECT_EQ(e.utf16->getTerminatedLength(reinterpret_cast<const uint8_t*>(wide)), 6);
    const char32_t wider[] = U"ab";
    EXPECT_EQ(e.utf32->getTerminatedLength(reinterpret_cast<const uint8_t*>(wider)), 8);
    EXPECT_EQ(e.utf8->getTerminatedLength(reinterpret_cast<const uint8_t*>("abc")), 3);
}

TEST(CCPCharEncoding, BackwardOperationsThrow) {
    Encodings e;
    const uint8_t text[] = {'a', 'b'};
    uint32_t cp;
    uint32_t cps[4];
    int32_t count;
    EXPECT_THROW(e.codePage->findPrevCharStart(text, 2, 2), CMethodNotImplementedError);
    EXPECT_THROW(e.codePage->decodePrevChar(cp, text, 2, 2), CMethodNotImplementedError);
    EXPECT_THROW(e.codePage->decodePrevValidChar(cp, text, 2, 2), CMethodNotImplementedError);
    try {
        e.codePage->decodeCharsBackward(cps, 4, count, text, 2, 2, nullptr);
        ADD_FAILURE() << "no error";
    } catch (const CMethodNotImplementedError& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("unspecified method."), std::string::npos) << message;
    }
}

// The bulk decoders must give exactly what one character at a time gives, in both directions.
TEST(CharEncoding, BulkDecodingMatchesSingleSteps) {
    Encodings e;
    const Bytes utf8 = {'a', 0x80, 0xE2, 0x82, 0xAC, 0xC0, 0xAF, 'b', 0xF0, 0x9F, 0x98, 0x80, 0xE2};
    uint8_t utf16[14];
    const uint16_t units[] = {'a', 0xDC00, 0xD83D, 0xDE00, 0xD801, 'b', 0x20AC};
    for (int i = 0; i < 7; ++i)
        codec::storeUnit16(utf16 + 2 * i, units[i]);
    const Bytes utf32 = utf32Bytes({1, 0x110000, 3, 4, 5});
    const Bytes bytes = {'x', 0x80, 0xFF, 'y'};
    struct Case {
        ICharEncoding* encoding;
        Bytes text;
    } cases[] = {{e.utf8.get(), utf8},     {e.utf16.get(), Bytes(utf16, utf16 + 14)},
                 {e.utf32.get(), utf32},   {e.latin1.get(), bytes},
                 {e.codePage.get(), bytes}};
    for (const auto& c : cases) {
        const int32_t length = static_cast<int32_t>(c.text.size());
        const uint8_t* data = c.text.data();
        for (int32_t batch : {1, 2, 16}) {
            std::vector<uint32_t> forward;
            int32_t position = 0;
            for (;;) {
                uint32_t cps[16];
                int32_t starts[16];
                int32_t count = -1;
                const int32_t end =
                    c.encoding->decodeChars(cps, batch, count, data, length, position, starts);
                for (int32_t i = 0; i < count; ++i) {
                    forward.push_back(cps[i]);
                    EXPECT_EQ(starts[i], i == 0 ? position : starts[i]);
                }
                if (count == 0) {
                    EXPECT_EQ(end, position);
                    break;
                }
                position = end;
            }
            EXPECT_EQ(forward, decodeAll(*c.encoding, c.text)) << c.encoding->getName();
            EXPECT_EQ(static_cast<int32_t>(forward.size()), c.encoding->countChars(data, length, 0))
                << c.encoding->getName();
            if (!c.encoding->canDecodeBackward())
                continue;
            std::vector<uint32_t> backward;
            position = length;
            for (;;) {
                uint32_t cps[16];
                int32_t starts[16];
                int32_t count = -1;
                const int32_t start = c.encoding->decodeCharsBackward(cps, batch, count, data,
                                                                      length, position, starts);
                for (int32_t i = 0; i < count; ++i) {
                    backward.insert(backward.begin(), cps[i]);
                    uint32_t cp;
                    EXPECT_GE(c.encoding->decodeChar(cp, data, length, starts[i]), 0);
                    EXPECT_EQ(cp, cps[i]);
                }
                if (count == 0)
                    break;
                EXPECT_EQ(start, starts[count - 1]);
                position = start;
            }
            EXPECT_EQ(backward, forward) << c.encoding->getName() << " batch " << batch;
        }
    }
}
