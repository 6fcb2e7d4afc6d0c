// The string core: construction modes, storages, slices, the iterator, hashing, ordering and the
// String handle with its shared null strings.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "zimra/CCPCharEncoding.h"
#include "zimra/CCharIterator.h"
#include "zimra/CCPString.h"
#include "zimra/CLatin1String.h"
#include "zimra/CStringSlice.h"
#include "zimra/CUTF16String.h"
#include "zimra/CUTF32String.h"
#include "zimra/CUTF8CharEncoding.h"
#include "zimra/CUTF8String.h"
#include "zimra/CWCharString.h"
#include "zimra/Create.h"
#include "zimra/String.h"
#include "zimra/TNullString.h"

using namespace zimra;

namespace {

std::vector<uint32_t> codePoints(const IString& s) {
    std::vector<uint32_t> out;
    CCharIterator it;
    it.start(s);
    while (it.step())
        out.push_back(it.getChar());
    return out;
}

String utf32(std::u32string text) { return String(text.c_str()); }

std::string bytesOf(const IString& s) {
    return std::string(reinterpret_cast<const char*>(s.getData()),
                       static_cast<size_t>(s.getByteLength()));
}

// A storage that reports its destruction, to see who keeps it alive.
class Watched : public CLatin1String {
public:
    Watched(const char* text, bool* destroyed) : CLatin1String(text, -1, kCopy), flag(destroyed) {}
    ~Watched() override { *flag = true; }

private:
    bool* flag;
};

}  // namespace

TEST(CString, StorageModesDecideOwnershipAndTermination) {
    static const char text[] = "abc";
    P<CString> copied = P<CString>::adopt(new CString(text, -1, CString::kCopy));
    EXPECT_EQ(copied->getByteLength(), 3);
    EXPECT_EQ(copied->getLength(), 3);
    EXPECT_TRUE(copied->isNullTerminated());
    EXPECT_NE(copied->getData(), reinterpret_cast<const uint8_t*>(text));
    EXPECT_TRUE(copied->isEncoding(makeEncodingTag("LAT1")));

    P<CString> referenced = P<CString>::adopt(new CString(text, 3, CString::kReference));
    EXPECT_EQ(referenced->getLength(), 3);
    EXPECT_FALSE(referenced->isNullTerminated());
    EXPECT_EQ(referenced->getData(), reinterpret_cast<const uint8_t*>(text));

    // A reference-mode string hands out a terminated copy when asked; a terminated one itself.
    P<IString> terminated = referenced->toNullTerminated();
    EXPECT_NE(terminated.get(), static_cast<IString*>(referenced.get()));
    EXPECT_TRUE(terminated->isNullTerminated());
    EXPECT_EQ(bytesOf(*terminated), "abc");
    EXPECT_EQ(terminated->getData()[3], 0);
    EXPECT_EQ(copied->toNullTerminated().get(), static_cast<IString*>(copied.get()));

    char* adopted = new char[4];
    std::memcpy(adopted, "xyz", 4);
    P<CString> owner = P<CString>::adopt(new CString(adopted, -1, CString::kAdopt));
    EXPECT_EQ(owner->getData(), reinterpret_cast<const uint8_t*>(adopted));
    EXPECT_TRUE(owner->isNullTerminated());
}

TEST(CString, CountsCharactersNotUnits) {
    const char16_t pair[] = u"\U0001F600";
    P<CString> wide = P<CString>::adopt(new CString(pair, -1, CString::kCopy));
    EXPECT_EQ(wide->getByteLength(), 4);
    EXPECT_EQ(wide->getLength(), 1);
    EXPECT_EQ(codePoints(*wide), std::vector<uint32_t>{0x1F600});

    P<CUTF32String> units = P<CUTF32String>::adopt(new CUTF32String(U"abcdef", 3, CString::kCopy));
    EXPECT_EQ(units->getByteLength(), 12);
    EXPECT_EQ(units->getLength(), 3);
}

TEST(CString, OddUtf16CopyKeepsItsTerminatorAWholeUnit) {
    // Five bytes of UTF-16 from outside: the copy must end in a zero unit that lies entirely
    // inside the buffer, so readers of zero-terminated units stop in time.
    const uint8_t bytes[] = {'a', 0, 'b', 0, 'c'};
    P<CUTF16String> s = P<CUTF16String>::adopt(new CUTF16String(bytes, 5, -1, CString::kCopy));
    EXPECT_EQ(s->getByteLength(), 5);
    EXPECT_EQ(s->getLength(), 2);
    const uint8_t* data = s->getData();
    EXPECT_EQ(data[5], 0);
    EXPECT_EQ(data[6], 0);
    EXPECT_EQ(data[7], 0);
}

TEST(CString, ConversionDropsWhatTheTargetCannotStore) {
    const char32_t beyond[] = {'a', 0x110000, 'b', 0};
    String source(beyond);
    P<CUTF8String> utf8 = CUTF8String::createFrom(source);
    EXPECT_EQ(utf8->getLength(), 2);
    EXPECT_EQ(bytesOf(*utf8), "ab");

    // Latin-1 keeps every character and writes '?' for those above U+00FF.
    CLatin1String latin1(utf32(U"a\u00C4\u20AC"));
    EXPECT_EQ(latin1.getLength(), 3);
    EXPECT_EQ(bytesOf(latin1), "a\xC4?");

    // The code page leaves out characters it has no byte for.
    P<CCPString> codePage = CCPString::createFrom(utf32(U"\u20AC\u0100x\U0001F600"));
    EXPECT_EQ(bytesOf(*codePage), "\x80x");
    EXPECT_EQ(codePage->getLength(), 2);

    // Widening to UTF-8 keeps everything.
    P<CString> widened = codePage->toUTF8Copy();
    EXPECT_EQ(bytesOf(*widened), "\xE2\x82\xAC" "x");
    EXPECT_TRUE(widened->isNullTerminated());
}

TEST(CString, ConversionBetweenAllEncodingsKeepsTheCodePoints) {
    const std::u32string text = U"Gr\u00FC\u00DFe \u20AC 12";
    const String source = utf32(text);
    const std::vector<uint32_t> expected(text.begin(), text.end());
    P<IString> storages[] = {CUTF8String::createFrom(source), CUTF16String::createFrom(source),
                             CWCharString::createFrom(source), CUTF32String::createFrom(source),
                             CCPString::createFrom(source)};
    for (const auto& s : storages) {
        EXPECT_EQ(codePoints(*s), expected) << std::hex << s->getEncodingTag();
        EXPECT_EQ(s->getLength(), static_cast<int32_t>(text.size()));
        for (const auto& t : storages) {
            P<CString> converted = CString::newConverted(*s, t->getEncoding().get());
            EXPECT_EQ(bytesOf(*converted), bytesOf(*t));
        }
    }
}

TEST(CString, HashesCodePointsWhateverTheEncoding) {
    EXPECT_EQ(String("")->getHashCode(), 0u);
    EXPECT_EQ(String("a")->getHashCode(), 0x61u);
    const String text = utf32(U"Stra\u00DFe \u20AC");
    const uint32_t h = text->getHashCode();
    EXPECT_LE(h, 0x7FFFFFFFu);
    EXPECT_EQ(CUTF8String::createFrom(text)->getHashCode(), h);
    EXPECT_EQ(CWCharString::createFrom(text)->getHashCode(), h);
    EXPECT_EQ(CCPString::createFrom(text)->getHashCode(), h);
    EXPECT_NE(String(u"Strasse \u20AC")->getHashCode(), h);
}

TEST(CString, ComparesByCodePointsAcrossEncodings) {
    struct Case {
        String a, b;
        int expected;
    } cases[] = {
        {String("abc"), String(u"abc"), 0},
        {String("ab"), String(u"abc"), -1},
        {String(u"abd"), String("abc"), 1},
        // In the code page the euro sign is byte 0x80, below e-acute (0xE9); as code points
        // U+20AC orders after U+00E9.
        {String("\x80"), String("\xE9"), 1},
        {String(u"\U0001F600"), String(u"\uFFFD"), 1},  // a pair's units would order it first
        {String(""), String(), 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.a->compareTo(c.b.get()), c.expected);
        EXPECT_EQ(c.b->compareTo(c.a.get()), -c.expected);
    }
    P<CObject> notAString = create<CObject>();
    EXPECT_NE(String("x")->compareTo(notAString.get()), 0);
    EXPECT_NE(String("x")->compareTo(nullptr), 0);
}

TEST(CStringSlice, ViewsItsSourceAndKeepsItAlive) {
    bool destroyed = false;
    P<CString> source = P<CString>::adopt(new Watched("abcde", &destroyed));
    P<CStringSlice> slice =
        CString::newSlice(source->getData() + 1, 4, 4, source->peekEncoding(), source.get());
    EXPECT_EQ(slice->getLength(), 4);
    EXPECT_EQ(slice->getByteLength(), 4);
    EXPECT_FALSE(slice->isNullTerminated());
    EXPECT_EQ(slice->getData(), source->getData() + 1);

    source.reset();
    EXPECT_FALSE(destroyed);
    P<CStringSlice> inner = CString::newSlice(slice->getData() + 1, 2, 2, slice->peekEncoding(),
                                              slice.get());
    slice.reset();
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(codePoints(*inner), (std::vector<uint32_t>{'c', 'd'}));
    EXPECT_EQ(bytesOf(*inner->toNullTerminated()), "cd");
    inner.reset();
    EXPECT_TRUE(destroyed);
}

TEST(CCharIterator, WalksBothWaysAcrossBlocksWithExactPositions) {
    // 40 characters of one to four bytes, so blocks of 16 end inside multi-byte runs.
    std::u32string text;
    for (int i = 0; i < 10; ++i)
        text += U"a\u00E9\u20AC\U0001F600";
    const String s = CUTF8String::createFrom(utf32(text));
    ASSERT_EQ(s->getLength(), 40);

    std::vector<StringPos> positions;
    CCharIterator forward;
    forward.start(*s);
    int32_t i = 0;
    while (forward.step()) {
        ASSERT_LT(i, 40);
        EXPECT_EQ(forward.getChar(), static_cast<uint32_t>(text[i]));
        const StringPos p = forward.getPosition();
        EXPECT_EQ(p.index, i);
        static const int offsetInGroup[] = {0, 1, 3, 6};
        EXPECT_EQ(p.byteOffset, (i / 4) * 10 + offsetInGroup[i % 4]);
        positions.push_back(p);
        ++i;
    }
    EXPECT_EQ(i, 40);

    CCharIterator backward;
    backward.start(*s, nullptr, false);
    for (i = 39; backward.step(); --i) {
        ASSERT_GE(i, 0);
        EXPECT_EQ(backward.getChar(), static_cast<uint32_t>(text[i]));
        EXPECT_EQ(backward.getPosition(), positions[i]);
    }
    EXPECT_EQ(i, -1);

    // Seeking inside the current block and far away from it.
    forward.start(*s);
    ASSERT_TRUE(forward.step());
    for (int32_t target : {5, 3, 15, 33, 2, 39}) {
        forward.seek(positions[target]);
        ASSERT_TRUE(forward.step());
        EXPECT_EQ(forward.getPosition(), positions[target]);
        EXPECT_EQ(forward.getChar(), static_cast<uint32_t>(text[target]));
    }
    backward.start(*s, &positions[20], false);
    ASSERT_TRUE(backward.step());
    EXPECT_EQ(backward.getPosition(), positions[19]);
    backward.seek(positions[10]);
    ASSERT_TRUE(backward.step());
    EXPECT_EQ(backward.getPosition(), positions[9]);
}

TEST(CCharIterator, StartsAtEitherEnd) {
    const String s(u"xyz");
    CCharIterator it;
    it.start(*s, nullptr, false);
    ASSERT_TRUE(it.step());
    EXPECT_EQ(it.getChar(), uint32_t('z'));
    EXPECT_EQ(it.getPosition(), (StringPos{2, 4}));

    it.start(*s, &kStringEnd, true);
    EXPECT_FALSE(it.step());
    EXPECT_FALSE(it.step());

    const String empty("");
    it.start(*empty);
    EXPECT_FALSE(it.step());
    it.start(*empty, nullptr, false);
    EXPECT_FALSE(it.step());
}

TEST(CCharIterator, ReadsTextArgumentsInPlaceAndStoresTheirLength) {
    TTextRef<char> latin1{"\xC4x", -1};
    TTextRef<char16_t> wide{u"\U0001F600!", -1};
    TTextRef<char32_t> wider{U"\u20ACy", -1};
    CCharIterator it;
    std::vector<uint32_t> seen;
    it.start(&latin1);
    while (it.step())
        seen.push_back(it.getChar());
    it.start(&wide, false);
    while (it.step())
        seen.push_back(it.getChar());
    it.start(&wider);
    while (it.step())
        seen.push_back(it.getChar());
    it.start(u"ok");
    while (it.step())
        seen.push_back(it.getChar());
    EXPECT_EQ(seen, (std::vector<uint32_t>{0xC4, 'x', '!', 0x1F600, 0x20AC, 'y', 'o', 'k'}));
    EXPECT_EQ(latin1.length, 2);
    EXPECT_EQ(wide.length, 3);
    EXPECT_EQ(wider.length, 2);
}

TEST(CCharIterator, CodePageTextCannotBeWalkedBackwards) {
    const String s("abc");
    EXPECT_FALSE(s->canIterateBackward());
    EXPECT_TRUE(String(u"abc")->canIterateBackward());
    CCharIterator it;
    it.start(*s, nullptr, false);
    EXPECT_ANY_THROW(it.step());
}

TEST(String, NullInputsGiveTheSharedNullStrings) {
    const String a;
    const String b(nullptr);
    EXPECT_EQ(a.get(), b.get());
    EXPECT_EQ(a.get(), getNullUTF8String().get());
    EXPECT_TRUE(a->isNull());
    EXPECT_TRUE(a->isEmpty());
    EXPECT_EQ(a->getLength(), 0);
    EXPECT_EQ(String(P<IString>()).get(), a.get());
    EXPECT_EQ(String(static_cast<IString*>(nullptr)).get(), a.get());

    EXPECT_EQ(String(static_cast<const char*>(nullptr)).get(), getNullCodePageString().get());
    EXPECT_EQ(String(static_cast<const char16_t*>(nullptr)).get(), getNullWCharString().get());
    EXPECT_EQ(String(static_cast<const char32_t*>(nullptr)).get(), getNullUTF32String().get());

    struct Case {
        const P<IString>& (*accessor)();
        uint32_t tag;
        int zeroBytes;
    } nulls[] = {{getNullUTF8String, makeEncodingTag("UTF8"), 1},
                 {getNullWCharString, makeEncodingTag("UF16"), 2},
                 {getNullCodePageString, makeEncodingTag("CDPG"), 1},
                 {getNullLatin1String, makeEncodingTag("LAT1"), 1},
                 {getNullUTF16String, makeEncodingTag("UF16"), 2},
                 {getNullUTF32String, makeEncodingTag("UF32"), 4}};
    for (const auto& c : nulls) {
        const P<IString>& s = c.accessor();
        EXPECT_TRUE(s->isNull()) << std::hex << c.tag;
        EXPECT_EQ(s->getLength(), 0) << std::hex << c.tag;
        EXPECT_TRUE(s->isNullTerminated()) << std::hex << c.tag;
        ASSERT_NE(s->getData(), nullptr) << std::hex << c.tag;
        for (int k = 0; k < c.zeroBytes; ++k)
            EXPECT_EQ(s->getData()[k], 0) << std::hex << c.tag;
        EXPECT_EQ(s.get(), c.accessor().get()) << std::hex << c.tag;
        EXPECT_EQ(s->getEncodingTag(), c.tag);
    }
    EXPECT_FALSE(getEmptyUTF8String()->isNull());
    EXPECT_TRUE(getEmptyUTF8String()->isEmpty());
    EXPECT_FALSE(String("")->isNull());
}

TEST(String, LiteralsAreReferencedAndOtherTextCopied) {
    static const char narrow[] = "hello";
    static const char16_t wide[] = u"h\u00E9llo";
    const String literal(narrow);
    EXPECT_EQ(literal->getData(), reinterpret_cast<const uint8_t*>(narrow));
    EXPECT_TRUE(literal->isEncoding(makeEncodingTag("CDPG")));
    EXPECT_EQ(literal->getLength(), 5);
    const String wideLiteral(wide);
    EXPECT_EQ(wideLiteral->getData(), reinterpret_cast<const uint8_t*>(wide));
    EXPECT_TRUE(wideLiteral->isEncoding(makeEncodingTag("UF16")));
    EXPECT_EQ(wideLiteral->getLength(), 5);

    // A pointer or a writable buffer may change or go away: copied.
    const char* pointer = narrow;
    EXPECT_NE(String(pointer)->getData(), reinterpret_cast<const uint8_t*>(narrow));
    char buffer[8] = "temp";
    const String fromBuffer(buffer);
    buffer[0] = 'X';
    EXPECT_EQ(bytesOf(*fromBuffer), "temp");
    char16_t wideBuffer[4] = u"ab";
    const String fromWideBuffer(wideBuffer);
    wideBuffer[0] = u'X';
    EXPECT_EQ(codePoints(*fromWideBuffer), (std::vector<uint32_t>{'a', 'b'}));

    EXPECT_TRUE(CUTF16String::createFrom(literal)->isEncoding(makeEncodingTag("UF16")));
}

TEST(String, MovedFromStringIsTheNullString) {
    String source(u"text");
    IString* impl = source.get();
    String target(std::move(source));
    EXPECT_EQ(target.get(), impl);
    ASSERT_NE(source.get(), nullptr);
    EXPECT_TRUE(source->isNull());
    EXPECT_EQ(source.get(), String().get());

    String other("other");
    other = std::move(target);
    EXPECT_EQ(other.get(), impl);
    ASSERT_NE(target.get(), nullptr);
    EXPECT_TRUE(target->isNull());
    EXPECT_EQ(target->getLength(), 0);

    // Moving from a null pointer still gives a string.
    String fromNull(P<IString>{});
    EXPECT_TRUE(fromNull->isNull());
    fromNull = P<IString>{};
    EXPECT_TRUE(fromNull->isNull());
}

TEST(String, SelfAssignmentKeepsTheImplementation) {
    bool destroyed = false;
    String s(P<IString>::adopt(new Watched("abc", &destroyed)));
    const String& alias = s;
    s = alias;
    EXPECT_FALSE(destroyed);
    s = std::move(s);
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(bytesOf(*s), "abc");
    s = static_cast<const IString*>(s.get());
    EXPECT_FALSE(destroyed);
    s = String();
    EXPECT_TRUE(destroyed);
}

TEST(TTextList, CountsUpToTheFirstNullItem) {
    const char* narrow[] = {"a", "b", nullptr};
    TTextList<const char*> narrowList{narrow, -1};
    EXPECT_EQ(narrowList.resolveCount(), 2);
    EXPECT_EQ(narrowList.count, 2);
    const String strings[] = {String("x"), String(u"y"), String()};
    TTextList<String> stringList{strings, -1};
    EXPECT_EQ(stringList.resolveCount(), 2);
}
