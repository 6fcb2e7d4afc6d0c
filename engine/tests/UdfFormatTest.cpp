// UDF descriptor checks, timestamps, strings, fitted names and the library's error types.
#include "fs/CException.h"
#include "fs/CFilesystemCorrupt.h"
#include "fs/CNotEnoughSpace.h"
#include "fs/CUnsupported.h"
#include "fs/NameFitting.h"
#include "fs/udf/CFileBase.h"
#include "fs/udf/UdfFormat.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace fs::udf;

namespace {

std::u16string repeat(char16_t c, std::size_t n) { return std::u16string(n, c); }

std::u16string fit(const std::u16string& name, int width, int counter) {
    char16_t out[fs::kFittedNameCapacity];
    const std::int32_t n = fs::fitFileName(name.data(), static_cast<std::int32_t>(name.size()), width, counter, out);
    return std::u16string(out, static_cast<std::size_t>(n));
}

bool isSuffixDigit(char16_t c) {
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || c == u'_' || c == u'-';
}

}  // namespace

TEST(UdfTags, ComputeTheEcmaCrcAndCheckChecksumLengthAndCrc) {
    EXPECT_EQ(descriptorCrc("abc", 3), 0x9DD6);

    std::vector<unsigned char> d(64, 0);
    writeTagHeader(d.data(), tagid::Terminating, 3, 1, 48);
    d[20] = 0x42;
    finishTag(d.data(), 300);
    EXPECT_TRUE(checkTag(d.data(), d.size()));
    EXPECT_EQ(get32(d.data() + 12), 300u);
    EXPECT_FALSE(checkTag(d.data(), 63));  // the CRC length reaches past the bytes given
    auto bad = d;
    bad[30] ^= 1;
    EXPECT_FALSE(checkTag(bad.data(), bad.size()));  // CRC
    bad = d;
    bad[4] ^= 1;
    EXPECT_FALSE(checkTag(bad.data(), bad.size()));  // checksum

    std::vector<unsigned char> empty(16, 0);
    writeTagHeader(empty.data(), tagid::Terminating, 2, 1, 0);
    finishTag(empty.data(), 0);
    EXPECT_EQ(get16(empty.data() + 8), 0);
    EXPECT_TRUE(checkTag(empty.data(), 16));
}

TEST(UdfTimestamps, CarryCentisecondsAndAnUnknownZoneMark) {
    vexa::SystemTime t;
    t.year = 2024;
    t.month = 2;
    t.day = 29;
    t.hour = 23;
    t.minute = 59;
    t.second = 58;
    t.milliseconds = 999;
    const Timestamp known = makeTimestamp(t, true, -300);
    EXPECT_EQ(get16(known.data()), 0x1000 | (static_cast<std::uint32_t>(-300) & 0xFFF));
    EXPECT_EQ(get16(known.data() + 2), 2024);
    EXPECT_EQ(known[9], 99);   // centiseconds
    EXPECT_EQ(known[10], 90);  // hundreds of microseconds
    EXPECT_EQ(known[11], 0);
    std::int64_t seconds = 0;
    ASSERT_TRUE(timestampToUnix(known.data(), seconds));
    EXPECT_EQ(seconds, 1709269198);  // 23:59:58 at UTC-5 is 04:59:58 UTC on 1 March
    EXPECT_EQ(get16(makeTimestamp(t, false, 0).data()), 0x1801);
}

TEST(UdfStrings, CutDStringsToTheirFieldAndDecodeBothWidths) {
    unsigned char field[32];
    writeDString(field, 32, repeat(u'x', 40), 16);
    EXPECT_EQ(field[31], 29);  // 14 characters of two bytes and the compression id
    EXPECT_EQ(readDString(field, 32), repeat(u'x', 14));
    writeDString(field, 32, u"", 16);
    EXPECT_EQ(std::vector<unsigned char>(field, field + 32), std::vector<unsigned char>(32, 0));

    unsigned char id[300];
    EXPECT_EQ(encodeIdentifier(u"A\u0141", 8, id), 3);  // only the low bytes with 8 bits
    EXPECT_EQ(id[2], 0x41);
    EXPECT_EQ(encodeIdentifier(u"A\u0141", 16, id), 5);
    std::u16string back;
    EXPECT_EQ(decodeIdentifier(id, 5, back), 2);
    EXPECT_EQ(back, u"A\u0141");
    const unsigned char odd[] = {16, 0x01, 0x41, 0x42};
    decodeIdentifier(odd, sizeof odd, back);
    EXPECT_EQ(back, (std::u16string{0x0141, 0x4200}));
    const unsigned char unknown[] = {9, 'a'};
    EXPECT_LT(decodeIdentifier(unknown, sizeof unknown, back), 0);
}

TEST(NameFitting, KeepsShortLegalNamesAndFitsTheRestAroundAHashSuffix) {
    EXPECT_EQ(fit(u"report.txt", 16, 0), u"report.txt");
    EXPECT_EQ(fit(u"file.t:t", 16, 0), u"file.t_t");  // only the base decides

    const std::u16string colon = fit(u"a:b.txt", 16, 0);
    ASSERT_EQ(colon.size(), 16u);
    EXPECT_EQ(colon.substr(0, 4), u"a_b-");
    EXPECT_EQ(colon.substr(12), u".txt");
    for (std::size_t i = 4; i < 12; ++i)
        EXPECT_TRUE(isSuffixDigit(colon[i]));
    EXPECT_EQ(fit(u"a::b", 16, 0).substr(0, 4), u"a_b-");   // a second replacement is dropped
    EXPECT_EQ(fit(u"a:_b", 16, 0).substr(0, 5), u"a__b-");  // a name's own underscore stays
    EXPECT_EQ(fit(u".profile", 16, 0), u".profile");

    const std::u16string long200 = repeat(u'n', 195) + u".abcd";
    const std::u16string fitted = fit(long200, 16, 0);
    EXPECT_EQ(fitted.size(), 127u);
    EXPECT_EQ(fitted.substr(0, 113), repeat(u'n', 113));
    EXPECT_EQ(fitted.substr(122), u".abcd");
    EXPECT_EQ(fit(long200, 8, 0), long200);

    // Suffixes of counter 0 and 1 differ by one in base 38.
    const std::u16string one = fit(long200, 16, 1);
    EXPECT_EQ(fitted.substr(0, 120), one.substr(0, 120));
    EXPECT_NE(fitted[121], one[121]);

    fs::CNameHash hash;
    hash.update(u"", 0);
    EXPECT_EQ(hash.value(), 0x331D01712F7ULL);
}

TEST(NameFitting, NeverMakesANameLongerThanAUdfFileIdentifierHolds) {
    // A long extension used to give 132 two-byte units, more than the 255 bytes of L_FI.
    const std::u16string longExtension = u"x." + repeat(u'e', 129);
    const std::u16string wide = fit(longExtension, 16, 0);
    EXPECT_LE(encodedLength(wide, 16), 255);
    EXPECT_EQ(wide[0], u'-');
    const std::u16string narrow = fit(u"x." + repeat(u'e', 300), 8, 0);
    EXPECT_LE(encodedLength(narrow, 8), 255);
    for (int width : {8, 16})
        for (std::size_t length : {100u, 127u, 128u, 254u, 255u, 300u}) {
            const std::u16string name = repeat(u'a', length) + u".txt";
            EXPECT_LE(encodedLength(fit(name, width, 3), width), 255) << width << " " << length;
        }
}

TEST(FilesystemErrors, AllArriveAsTheBaseAndKeepTheirTypeThroughRethrow) {
    auto thrower = [](int kind) {
        switch (kind) {
        case 0: throw fs::CFilesystemCorrupt("corrupt");
        case 1: throw fs::CUnsupported();
        case 2: throw fs::CNotEnoughSpace();
        case 3: throw CFile::CInvalidICBLocation();
        default: throw fs::CException();
        }
    };
    for (int kind = 0; kind < 5; ++kind) {
        bool caught = false;
        try {
            thrower(kind);
        } catch (const fs::CException&) {
            caught = true;
        }
        EXPECT_TRUE(caught) << kind;
    }
    // A cleanup handler that rethrows passes the same type on.
    EXPECT_THROW(
        {
            try {
                thrower(2);
            } catch (const fs::CException&) {
                throw;
            }
        },
        fs::CNotEnoughSpace);
    // The tree never reaches a handler for the standard library's exceptions.
    bool standard = false;
    try {
        try {
            thrower(0);
        } catch (const std::exception&) {
            standard = true;
        }
    } catch (const fs::CFilesystemCorrupt& corrupt) {
        EXPECT_STREQ(corrupt.reason(), "corrupt");
    }
    EXPECT_FALSE(standard);
}
