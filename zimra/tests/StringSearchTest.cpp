// Searching strings: characters and texts forwards and backwards, with and without case, sets and
// lists, checked against std::u32string's own searches in every encoding.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "StringOpsTestSupport.h"
#include "zimra/String.h"

using namespace zimra;
using namespace zimra::test;

namespace {

// Simple lower-case mappings of the characters the generated texts use, written out by hand.
char32_t lower(char32_t c) {
    if ((c >= U'A' && c <= U'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
        return c + 0x20;
    switch (c) {
    case 0x0416: return 0x0436;    // Zhe
    case 0x03A3: return 0x03C3;    // Sigma; final sigma stays itself
    case 0x10400: return 0x10428;  // Deseret long I
    case 0x212A: return U'k';      // Kelvin sign
    case 0x0130: return U'i';      // I with dot above
    default: return c;
    }
}

std::u32string lowered(std::u32string s) {
    for (char32_t& c : s)
        c = lower(c);
    return s;
}

const std::u32string kLatinAlphabet = U"aAbBkKi \u00e9\u00c9\u00df";
const std::u32string kWideAlphabet =
    U"aAbBkKi \u00e9\u00c9\u00df\u0416\u0436\u03a3\u03c3\u03c2\u20ac\U00010400\U00010428\u212a\u0130";

std::u32string randomText(std::mt19937& rng, const std::u32string& alphabet, size_t maxLength) {
    std::uniform_int_distribution<size_t> length(0, maxLength);
    std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1);
    std::u32string out(length(rng), U' ');
    // Mostly one character, so that long runs reach the block-wise paths and needles still match.
    for (char32_t& c : out)
        c = pick(rng) < alphabet.size() / 3 ? alphabet[pick(rng)] : U'a';
    return out;
}

StringPos expected(const String& s, size_t found) {
    if (found == std::u32string::npos)
        return kStringEnd;
    return {static_cast<int32_t>(found), offsetOf(s, static_cast<int32_t>(found))};
}

// The needle in one of the argument forms: UTF-16 text, Latin-1 text, or a string.
struct Needle {
    std::u16string wide;
    std::string latin1;
    String string;
    int form;
};

Needle needleOf(const std::u32string& text, int form) {
    Needle n{utf16(text), {}, String(), form};
    if (form == 1) {
        if (!fits(Form::kLatin1, text)) {
            n.form = 0;
        } else {
            for (char32_t c : text)
                n.latin1.push_back(static_cast<char>(c));
        }
    }
    if (form >= 2)
        n.string = make(form % 2 ? Form::kUtf8 : Form::kUtf16Slice, text);
    return n;
}

StringPos find(const String& s, const Needle& n, int32_t start, bool noCase) {
    switch (n.form) {
    case 0: return noCase ? s->findNoCase(n.wide.c_str(), start) : s->find(n.wide.c_str(), start);
    case 1: return noCase ? s->findNoCase(n.latin1.c_str(), start) : s->find(n.latin1.c_str(), start);
    default: return noCase ? s->findNoCase(*n.string, start) : s->find(*n.string, start);
    }
}

StringPos findLast(const String& s, const Needle& n, int32_t start, bool noCase) {
    switch (n.form) {
    case 0:
        return noCase ? s->findLastNoCase(n.wide.c_str(), start) : s->findLast(n.wide.c_str(), start);
    case 1:
        return noCase ? s->findLastNoCase(n.latin1.c_str(), start)
                      : s->findLast(n.latin1.c_str(), start);
    default:
        return noCase ? s->findLastNoCase(*n.string, start) : s->findLast(*n.string, start);
    }
}

}  // namespace

TEST(StringSearch, FindsWhatStdFindFindsInEveryEncoding) {
    std::mt19937 rng(20240611);
    for (int round = 0; round < 400; ++round) {
        const std::u32string& alphabet = round % 2 ? kWideAlphabet : kLatinAlphabet;
        const std::u32string text = randomText(rng, alphabet, 90);
        std::u32string needleText = randomText(rng, alphabet, 4);
        if (!text.empty() && round % 3 == 0) {
            // A needle cut from the text itself, so that it is found.
            const size_t at = rng() % text.size();
            needleText = text.substr(at, 1 + rng() % 5);
        }
        const Needle needle = needleOf(needleText, round % 4);
        const int32_t start = static_cast<int32_t>(rng() % (text.size() + 2)) - 1;
        const size_t from = start < 0 ? std::u32string::npos : size_t(start);
        for (Form f : allForms()) {
            const String s = make(f, text);
            if (s->isNull())
                continue;
            SCOPED_TRACE(::testing::Message() << formName(f) << " text " << printable(text)
                                              << " needle " << printable(needleText)
                                              << " start " << start << " needle form "
                                              << needle.form);
            // A start of -1 is the end: only an empty needle is found there, as the end marker.
            const size_t forward = start < 0 ? std::u32string::npos : text.find(needleText, from);
            if (!(start < 0 && needleText.empty())) {
                EXPECT_EQ(find(s, needle, start, false), expected(s, forward));
            }
            const size_t forwardFolded =
                start < 0 ? std::u32string::npos : lowered(text).find(lowered(needleText), from);
            if (!(start < 0 && needleText.empty())) {
                EXPECT_EQ(find(s, needle, start, true), expected(s, forwardFolded));
            }
            EXPECT_EQ(findLast(s, needle, start, false), expected(s, text.rfind(needleText, from)));
            EXPECT_EQ(findLast(s, needle, start, true),
                      expected(s, lowered(text).rfind(lowered(needleText), from)));
            if (!needleText.empty()) {
                const char32_t c = needleText[0];
                EXPECT_EQ(s->find(static_cast<uint32_t>(c), start),
                          expected(s, start < 0 ? std::u32string::npos : text.find(c, from)));
                EXPECT_EQ(s->findLast(static_cast<uint32_t>(c), start), expected(s, text.rfind(c, from)));
                EXPECT_EQ(s->findLastNoCase(static_cast<uint32_t>(c), start),
                          expected(s, lowered(text).rfind(lower(c), from)));
            }
        }
    }
}

TEST(StringSearch, EmptyNeedlesAndStartsAtTheEnd) {
    for (Form f : allForms()) {
        SCOPED_TRACE(formName(f));
        const String abc = make(f, U"abc");
        const int32_t bytes = abc->getByteLength();
        // An empty needle is found where the search starts, even at the end marker.
        EXPECT_EQ(abc->find(u"", 1), (StringPos{1, offsetOf(abc, 1)}));
        EXPECT_EQ(abc->find(u"", -1), kStringEnd);
        EXPECT_EQ(abc->find(u"a", -1), kStringEnd);
        EXPECT_EQ(abc->find(u"c", 3), kStringEnd);
        EXPECT_EQ(abc->find(u"abcd", 0), kStringEnd);
        EXPECT_EQ(abc->findLast(u"", -1), (StringPos{3, bytes}));
        EXPECT_EQ(abc->findLast(u"", 1), (StringPos{1, offsetOf(abc, 1)}));
        // Starts far outside the string search from its nearest end and never read outside it.
        EXPECT_EQ(abc->find(u"a", StringPos{-50, -7}), kStringStart);
        EXPECT_EQ(abc->find(u"a", StringPos{2, 100000}), kStringEnd);
        EXPECT_EQ(abc->find(u"a", 77), kStringEnd);
        EXPECT_EQ(abc->findLast(u"c", StringPos{9, 100000}), (StringPos{2, offsetOf(abc, 2)}));
        EXPECT_EQ(abc->findLast(static_cast<uint32_t>('a'), StringPos{-9, -9}), kStringEnd);
    }
}

TEST(StringSearch, FoldsOnlyOneToOneMappings) {
    const String strasse(U"stra\u00dfe");
    EXPECT_EQ(strasse->findNoCase(u"STRASSE", 0), kStringEnd);
    EXPECT_EQ(String(u"x\u00e4")->findNoCase(static_cast<uint32_t>(0xC4), 0).index, 1);
    // A character outside the case table matches only itself.
    EXPECT_EQ(String(U"a\U000E0001")->findNoCase(static_cast<uint32_t>(0xE0001), 0).index, 1);
    // A narrow needle is Latin-1 whatever the text's encoding is.
    EXPECT_EQ(toUTF8(String(u"caf\u00e9"))->find("\xE9", 0), (StringPos{3, 3}));
}

TEST(StringSearch, BytesThatDoNotDecodeAreSkippedNotMatched) {
    // The UTF-8 text a, 0xFF, b decodes to the two characters a and b.
    const String text = fromUTF8("xa\xFF" "b", 4);
    EXPECT_EQ(text->getLength(), 3);
    EXPECT_EQ(text->find(u"ab", 0).index, 1);
    EXPECT_EQ(text->find(static_cast<uint32_t>('b'), 0).index, 2);
    EXPECT_EQ(text->findLast(u"ab", -1).index, 1);
    // Also far into a long text, where the search goes by whole blocks: a stray continuation
    // byte, a cut-off sequence and an overlong form between characters that then meet.
    const std::string lead = "0123456789cdefghijklmnopqrstuvwxyz \xC3\xA9 0123456789";
    for (const char* junk : {"\x80", "\xE2\x82", "\xC0\xAF", "\xF5"}) {
        const std::string bytes = lead + "a" + junk + "b" + lead + "ab";
        const String broken = fromUTF8(bytes.c_str(), static_cast<int32_t>(bytes.size()));
        const int32_t before = static_cast<int32_t>(lead.size()) - 1;  // e acute takes two bytes
        EXPECT_EQ(broken->find(u"ab", 0), (StringPos{before, static_cast<int32_t>(lead.size())}));
        EXPECT_EQ(broken->count(u"ab"), 2);
        EXPECT_EQ(broken->find(u"9ab", 0).index, before - 1);
        EXPECT_EQ(broken->findLast(u"9ab", -1).index, 2 * before + 1);
    }
    // An unpaired surrogate in UTF-16 is skipped the same way, also by the block-wise search.
    std::u16string units = u"0123456789abcdefghij";
    units[12] = 0xD800;
    const String wide = fromWChar(units.c_str(), static_cast<int32_t>(units.size()));
    EXPECT_EQ(wide->find(u"bd", 0).index, 11);
    EXPECT_EQ(wide->find(u"j", 0).index, 18);
}

TEST(StringSearch, SlicesCountFromTheirOwnStart) {
    for (Form f : {Form::kUtf8, Form::kUtf16, Form::kCodePage}) {
        const String slice = make(f, U"xxabc")->slice(2, -1);
        EXPECT_EQ(slice->find(static_cast<uint32_t>('b'), 0).index, 1);
        EXPECT_EQ(slice->find(u"x", 0), kStringEnd);
        EXPECT_EQ(slice->findLast(u"a", -1), kStringStart);
    }
}

TEST(StringSearchAny, SetsReportTheMemberAndTextOrderDecides) {
    for (Form f : allForms()) {
        SCOPED_TRACE(formName(f));
        int32_t which = 7;
        TTextRef<char16_t> xy{u"xy", -1};
        EXPECT_EQ(make(f, U"abyx")->findFirstOf(&xy, 0, &which).index, 2);
        EXPECT_EQ(which, 1);
        EXPECT_EQ(xy.length, 2);  // resolved once and kept
        TTextRef<char> a{"a", -1};
        EXPECT_EQ(make(f, U"aXa")->findLastOf(&a, 1, &which).index, 0);
        EXPECT_EQ(make(f, U"aXa")->findLastOf(&a, 2, &which).index, 2);
        EXPECT_EQ(which, 0);
        TTextRef<char32_t> none{U"", -1};
        EXPECT_EQ(make(f, U"abc")->findFirstOf(&none, 0, &which), kStringEnd);
        EXPECT_EQ(which, -1);
        TTextRef<char32_t> x{U"X", -1};
        EXPECT_EQ(make(f, U"abx")->findFirstOfNoCase(&x, 0, nullptr).index, 2);
        EXPECT_EQ(make(f, U"xbx")->findLastOfNoCase(&x, -1, &which).index, 2);
    }
    // A set member beyond the BMP is one member, however many UTF-16 units it takes.
    int32_t which = -1;
    TTextRef<char16_t> set{u"\U0001F600!", -1};
    EXPECT_EQ(String(u"ab!")->findFirstOf(&set, 0, &which).index, 2);
    EXPECT_EQ(which, 1);
}

TEST(StringSearchAny, ListsTakeTheEarliestMatchAndTheEarlierEntryOnATie) {
    for (Form f : allForms()) {
        SCOPED_TRACE(formName(f));
        const String abcd = make(f, U"abcd");
        int32_t which = -1;
        const char16_t* cdBc[] = {u"cd", u"bc"};
        TTextList<const char16_t*> list1{cdBc, 2};
        EXPECT_EQ(abcd->findFirstOf(list1, 0, &which).index, 1);
        EXPECT_EQ(which, 1);
        const char* bcB[] = {"bc", "b"};
        TTextList<const char*> list2{bcB, 2};
        EXPECT_EQ(abcd->findFirstOf(list2, 0, &which).index, 1);
        EXPECT_EQ(which, 0);
        String abB[] = {String(u"ab"), String("b")};
        TTextList<String> list3{abB, 2};
        EXPECT_EQ(make(f, U"abab")->findLastOf(list3, -1, &which).index, 3);
        EXPECT_EQ(which, 1);
        EXPECT_EQ(make(f, U"ABAB")->findLastOfNoCase(list3, 2, &which).index, 2);
        EXPECT_EQ(which, 0);
        // A count of -1 ends the list at its first null entry.
        const char* partial[] = {"a", "b", nullptr, "c"};
        TTextList<const char*> list4{partial, -1};
        EXPECT_EQ(make(f, U"xc")->findFirstOf(list4, 0, &which), kStringEnd);
        EXPECT_EQ(list4.count, 2);
    }
}

TEST(StringSearchAny, EmptyTextsAreSearchedLikeCharacters) {
    const String empty(u"");
    TTextRef<char> set{" ", -1};
    int32_t which = 5;
    EXPECT_EQ(empty->findFirstOf(&set, 0, &which), kStringEnd);
    EXPECT_EQ(which, -1);
    EXPECT_EQ(empty->findLastOf(&set, -1, &which), kStringEnd);
    EXPECT_EQ(empty->find(static_cast<uint32_t>(' '), 0), kStringEnd);
    EXPECT_EQ(empty->findLast(static_cast<uint32_t>(' '), -1), kStringEnd);
}
