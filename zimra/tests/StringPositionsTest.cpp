// Positions, single characters and slices of strings, also for positions outside the string.
#include <gtest/gtest.h>

#include "StringOpsTestSupport.h"
#include "zimra/CMethodNotImplementedError.h"
#include "zimra/String.h"

using namespace zimra;
using namespace zimra::test;

TEST(StringPositions, IndexesBecomeByteOffsets) {
    // a, e acute and the euro sign take one, two and three bytes in UTF-8.
    const String s = fromUTF8("a\xC3\xA9\xE2\x82\xAC");
    EXPECT_EQ(s->getPosition(2), (StringPos{2, 3}));
    EXPECT_EQ(s->advance(kStringStart, 2), (StringPos{2, 3}));
    EXPECT_EQ(s->advance(StringPos{2, 3}, -1), (StringPos{1, 1}));
    EXPECT_EQ(s->advance(StringPos{2, 3}, 0), (StringPos{2, 3}));
    EXPECT_EQ(s->getPosition(-1), kStringEnd);
    EXPECT_EQ(s->getPosition(0), kStringStart);
    EXPECT_EQ(s->getPosition(3), (StringPos{3, 6}));
    // Outside the string: the nearest end, never an offset outside the buffer.
    EXPECT_EQ(s->getPosition(4), (StringPos{3, 6}));
    EXPECT_EQ(s->getPosition(-9), kStringStart);
    EXPECT_EQ(s->advance(StringPos{1, 1}, 5), (StringPos{3, 6}));
    EXPECT_EQ(s->advance(StringPos{1, 1}, -5), kStringStart);
    EXPECT_EQ(s->advance(StringPos{700, 9000}, 1), (StringPos{3, 6}));
    // Long ASCII runs before the wanted index take the block-wise way.
    const String longer = fromUTF8("0123456789abcdefghijklmnopqrstuvwxyz\xC3\xA9" "0123456789abcdefghij");
    EXPECT_EQ(longer->getPosition(37), (StringPos{37, 38}));
    EXPECT_EQ(longer->getPosition(56), (StringPos{56, 57}));
}

TEST(StringPositions, WalksForwardsAndBackwardsInEveryEncoding) {
    const std::u32string text = U"a\u00e9\u20ac\U0001F600z";
    for (Form f : allForms()) {
        const String s = make(f, text);
        if (s->isNull())
            continue;
        SCOPED_TRACE(formName(f));
        StringPos pos = kStringStart;
        std::u32string seen;
        while (uint32_t c = s->getNext(pos))
            seen.push_back(c);
        EXPECT_EQ(seen, text);
        EXPECT_EQ(pos, (StringPos{s->getLength(), s->getByteLength()}));
        seen.clear();
        if (!s->canIterateBackward()) {
            EXPECT_THROW(s->getPrevious(pos), CMethodNotImplementedError);
            StringPos start = kStringStart;
            EXPECT_EQ(s->getPrevious(start), 0u);
            continue;
        }
        while (uint32_t c = s->getPrevious(pos))
            seen.insert(seen.begin(), c);
        EXPECT_EQ(seen, text);
        EXPECT_EQ(pos, kStringStart);
        StringPos end = kStringEnd;
        EXPECT_EQ(s->getPrevious(end), U'z');
    }
}

TEST(StringPositions, CharactersOutsideTheStringAreZero) {
    for (Form f : allForms()) {
        SCOPED_TRACE(formName(f));
        const String s = make(f, U"abc");
        EXPECT_EQ(s->charAt(2), U'c');
        EXPECT_EQ(s->getCharAt(StringPos{1, offsetOf(s, 1)}), U'b');
        EXPECT_EQ(s->getCharAt(5), 0u);
        EXPECT_EQ(s->getCharAt(-1), 0u);
        EXPECT_EQ(s->charAt(3), 0u);
        EXPECT_EQ(s->charAt(-1), 0u);
        EXPECT_EQ(s->charAt(StringPos{1, -40}), 0u);
        EXPECT_EQ(s->charAt(StringPos{1, 1 << 30}), 0u);
        StringPos far{2, 1 << 30};
        EXPECT_EQ(s->getNext(far), 0u);
        EXPECT_EQ(far, (StringPos{2, 1 << 30}));
        StringPos before{-3, -3};
        EXPECT_EQ(s->getNext(before), 0u);
    }
}

TEST(StringPositions, SlicesViewTheSourceAndKeepItAlive) {
    for (Form f : allForms()) {
        SCOPED_TRACE(formName(f));
        String source = make(f, U"abcd");
        const uint8_t* bytes = source->getData();
        const String tail = source->slice(1, -1);
        EXPECT_EQ(codePoints(tail), U"bcd");
        EXPECT_FALSE(tail->isNullTerminated());
        EXPECT_EQ(tail->getData(), bytes + offsetOf(source, 1));
        const String copy(tail->toNullTerminated());
        EXPECT_NE(copy.get(), tail.get());
        EXPECT_TRUE(copy->isNullTerminated());
        EXPECT_EQ(codePoints(copy), U"bcd");
        const String inner = tail->slice(1, 2);
        source = String();
        EXPECT_EQ(codePoints(inner), U"c");
        EXPECT_TRUE(tail->slice(2, 2)->isEmpty());
    }
    const String terminated(u"abc");
    EXPECT_EQ(P<IString>(terminated->toNullTerminated()).get(), terminated.get());
}

TEST(StringPositions, SlicesNeverReachOutsideTheirSource) {
    const String s(u"abcd");
    struct Case {
        StringPos from;
        StringPos to;
        std::u32string expected;
    } cases[] = {
        {{1, 2}, kStringEnd, U"bcd"},
        {kStringEnd, kStringEnd, U""},        // from the end: nothing
        {{3, 6}, {1, 2}, U""},                // ends before it begins
        {{-5, -5}, {2, 4}, U"ab"},            // before the start
        {{2, 4}, {90, 1 << 30}, U"cd"},       // past the end
        {{1, 2}, {-7, -7}, U""},
    };
    for (const Case& c : cases) {
        const String slice = s->slice(c.from, c.to);
        EXPECT_EQ(codePoints(slice), c.expected);
        EXPECT_LE(slice->getByteLength(), s->getByteLength());
        EXPECT_GE(slice->getLength(), 0);
    }
    EXPECT_EQ(codePoints(s->slice(2, 99)), U"cd");
    EXPECT_EQ(codePoints(s->slice(-4, 1)), U"a");
}

TEST(StringPositions, APositionWhoseOffsetDoesNotBelongToItsIndexIsTakenByItsIndex) {
    // A caller's arithmetic can pair an index with another character's byte offset; what is found
    // from such a position still lies inside the string, at the index's character.
    const std::u32string text = U"a\u00e9b\u20acc\U0001F3B5d abc";
    for (Form form : allForms()) {
        if (!fits(form, text))
            continue;
        SCOPED_TRACE(formName(form));
        const String s = make(form, text);
        const StringPos skewed{1, s->getByteLength() - 1};
        const StringPos found = s->find(U'c', skewed);
        EXPECT_EQ(found.index, 4);
        EXPECT_EQ(found.byteOffset, offsetOf(s, 4));
        const StringPos forward = s->advance(StringPos{2, 0}, 3);
        EXPECT_EQ(forward.index, 5);
        EXPECT_EQ(forward.byteOffset, offsetOf(s, 5));
        // Only (-1, -1) is the end; another offset with the index -1 does not leak out.
        const StringPos end = s->advance(StringPos{-1, -17}, 0);
        EXPECT_EQ(end.index, -1);
        EXPECT_EQ(end.byteOffset, -1);
    }
}
