// Name converters: shaping, character maps and uniqueness numbers of every name space.
#include "IsoTestSupport.h"

#include "fs/NameConverterFactories.h"
#include "vexa/TextCodec.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>

#include <map>
#include <set>

using namespace enginetest;

namespace {

enum class Space { Level1, Level2, Romeo, Joliet, JolietRestricted, Udf, Null };

vexa::CPtr<vexa::INameConverter> makeConverter(Engine& engine, Space space) {
    vexa::INameConverterFactory* factory = nullptr;
    fs::CISOFilesystem* fs = engine.filesystem.get();
    switch (space) {
    case Space::Level1: factory = fs->createLevel1NameConverterFactory(); break;
    case Space::Level2: factory = fs->createLevel2NameConverterFactory(); break;
    case Space::Romeo: factory = fs->createRomeoNameConverterFactory(); break;
    case Space::Joliet: factory = fs->createJolietNameConverterFactory(); break;
    case Space::JolietRestricted: factory = fs->createJolietRestrictedNameConverterFactory(); break;
    case Space::Udf: factory = fs->createUDFRestrictedNameConverterFactory(); break;
    case Space::Null: factory = fs->createNullNameConverterFactory(); break;
    }
    auto owned = vexa::CPtr<vexa::INameConverterFactory>::adopt(factory);
    return vexa::CPtr<vexa::INameConverter>::adopt(owned->createNameConverter());
}

bool isWide(Space space) { return space == Space::Joliet || space == Space::JolietRestricted || space == Space::Udf; }

// Converts through the byte interface, as the record tables do, and answers UTF-8.
std::string convert(vexa::INameConverter* converter, Space space, vexa::IString* name, vexa::NameKey key,
                    std::int32_t kind) {
    const std::int32_t length = converter->getConvertedLength(key, name, kind);
    EXPECT_GE(length, 0);
    std::string bytes(static_cast<std::size_t>(length), '\0');
    EXPECT_TRUE(converter->convertName(key, bytes.data(), length, name, kind));
    if (!isWide(space))
        return vexa::text::toUtf8(vexa::text::fromWindows1252(bytes));
    std::u16string wide;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
        wide.push_back(static_cast<char16_t>((static_cast<unsigned char>(bytes[i]) << 8) | static_cast<unsigned char>(bytes[i + 1])));
    return vexa::text::toUtf8(wide);
}

struct Case {
    const char* what;
    Space space;
    std::int32_t kind;
    std::vector<std::string> names;     // converted one after the other by one converter
    std::vector<std::string> expected;  // the converted name of each
};

// Printed by its description: the default would print the object's bytes, pointers included,
// and those become part of the registered test names.
void PrintTo(const Case& c, std::ostream* out) { *out << c.what; }

std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    std::string name;
    for (const char* p = info.param.what; *p; ++p)
        name.push_back(std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_');
    return name;
}

class NameConverterCases : public ::testing::TestWithParam<Case> {};

TEST_P(NameConverterCases, ConvertsToTheExpectedUniqueNames) {
    const Case& c = GetParam();
    Engine engine(fs::option::IsoLevel1);
    auto converter = makeConverter(engine, c.space);
    ASSERT_EQ(c.names.size(), c.expected.size());
    for (std::size_t i = 0; i < c.names.size(); ++i) {
        auto name = engine.string(c.names[i]);
        EXPECT_EQ(convert(converter.get(), c.space, name.get(), 1000 + i, c.kind), c.expected[i])
            << c.what << ": name #" << i + 1 << " " << c.names[i];
    }
}

std::string utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

std::vector<std::string> repeat(const std::string& name, int n) { return std::vector<std::string>(n, name); }

const std::string kForty = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMN";
const std::string kDisc = "\xf0\x9f\x93\x80";  // U+1F4C0, a surrogate pair in UTF-16

INSTANTIATE_TEST_SUITE_P(
    Spaces, NameConverterCases,
    ::testing::Values(
        Case{"level 1 basic", Space::Level1, 0, {"readme.txt"}, {"README.TXT;1"}},
        Case{"level 1 numbering", Space::Level1, 0, repeat("readme.txt", 11),
             {"README.TXT;1", "README2.TXT;1", "README3.TXT;1", "README4.TXT;1", "README5.TXT;1", "README6.TXT;1",
              "README7.TXT;1", "README8.TXT;1", "README9.TXT;1", "README0.TXT;1", "README11.TXT;1"}},
        Case{"level 1 full name part gives way", Space::Level1, 0, repeat("readmexy.txt", 2),
             {"READMEXY.TXT;1", "READMEX2.TXT;1"}},
        Case{"level 1 extensions", Space::Level1, 0, {"photo.jpeg", "movie.mpeg", "data.html", "a.b.c", "readme"},
             {"PHOTO.JPG;1", "MOVIE.MPG;1", "DATA.HTM;1", "A_B.C;1", "README.;1"}},
        Case{"level 1 accents and spaces", Space::Level1, 0, {utf8(u8"\u00C4rger.txt"), utf8(u8"fa\u00E7ade.doc"), "my file.txt"},
             {"ARGER.TXT;1", "FACADE.DOC;1", "MY_FILE.TXT;1"}},
        Case{"level 1 names compare exactly", Space::Level1, 0, {"Read.txt", "read.txt"},
             {"READ.TXT;1", "READ2.TXT;1"}},
        Case{"level 1 directory dots", Space::Level1, 1, {"my.dir"}, {"MY_DIR"}},
        Case{"level 2 directory dots", Space::Level2, 1, {"my.dir"}, {"MY_DIR"}},
        Case{"level 2 long name", Space::Level2, 0, {kForty + ".text"},
             {"ABCDEFGHIJKLMNOPQRSTUVWXYZA.TEX;1"}},
        Case{"romeo keeps long names", Space::Romeo, 0, {"My Long File Name.txt", " lead.txt"},
             {"MY LONG FILE NAME.TXT", "_LEAD.TXT"}},
        Case{"romeo directory dots", Space::Romeo, 1, {"my.dir"}, {"MY.DIR"}},
        Case{"joliet keeps case", Space::Joliet, 0, {"Read Me.txt", "Read.txt", "read.txt"},
             {"Read Me.txt;1", "Read.txt;1", "read.txt;1"}},
        Case{"joliet keeps angle brackets", Space::Joliet, 0, {"a<b>.txt"}, {"a<b>.txt;1"}},
        Case{"restricted joliet maps them", Space::JolietRestricted, 0, {"a<b>.txt"}, {"a_b_.txt;1"}},
        Case{"joliet label cut to 16", Space::Joliet, 2, {"ABCDEFGHIJKLMNOPQRST"}, {"ABCDEFGHIJKLMNOP"}},
        Case{"udf keeps long names", Space::Udf, 0, {kForty + kForty + ".txt"}, {kForty + kForty + ".txt;1"}},
        Case{"null converter", Space::Null, 0, {"anything.txt", "else"}, {"DUMMY123", "DUMMY123"}},
        // Characters beyond the basic plane stay surrogate pairs and are never cut in half.
        Case{"joliet keeps pairs that fit", Space::Joliet, 0, {kDisc + ".txt"}, {kDisc + ".txt;1"}},
        Case{"joliet file cut before a pair", Space::Joliet, 0, {std::string(59, 'a') + kDisc + ".txt"},
             {std::string(59, 'a') + ".txt;1"}},
        Case{"joliet folder cut before a pair", Space::Joliet, 1, {std::string(63, 'b') + kDisc},
             {std::string(63, 'b')}},
        Case{"joliet label cut before a pair", Space::Joliet, 2, {std::string(15, 'c') + kDisc},
             {std::string(15, 'c')}}),
    caseName);

// A number takes the place of a whole pair, never of half of one.
TEST(NameConverter, NumbersReplacePairsWhole) {
    Engine engine(fs::option::IsoLevel1);
    auto converter = makeConverter(engine, Space::Joliet);
    const std::string name = std::string(58, 'a') + kDisc + ".txt";
    std::set<std::string> seen;
    for (int i = 0; i < 12; ++i) {
        auto text = engine.string(name);
        const std::string converted = convert(converter.get(), Space::Joliet, text.get(), 100 + i, 0);
        EXPECT_TRUE(seen.insert(converted).second) << converted;
        const std::u16string wide = vexa::text::fromUtf8(converted);
        EXPECT_EQ(vexa::text::toUtf8(wide), converted);  // valid UTF-16 all through
        for (std::size_t k = 0; k < wide.size(); ++k) {
            if (wide[k] >= 0xD800 && wide[k] <= 0xDBFF) {
                EXPECT_TRUE(k + 1 < wide.size() && wide[k + 1] >= 0xDC00 && wide[k + 1] <= 0xDFFF) << converted;
            }
        }
    }
}

// A folder of names that all shape alike: the numbers grow into the name part as they need room.
TEST(NameConverter, NumbersAThousandAlikeNamesUniquely) {
    Engine engine(fs::option::IsoLevel1);
    auto converter = makeConverter(engine, Space::Level1);
    std::set<std::string> seen;
    std::map<int, std::string> at;
    for (int i = 1; i <= 1200; ++i) {
        auto name = engine.string("small file " + std::to_string(i) + ".dat");
        const std::string converted = convert(converter.get(), Space::Level1, name.get(), static_cast<vexa::NameKey>(i), 0);
        EXPECT_TRUE(seen.insert(converted).second) << converted;
        at[i] = converted;
    }
    EXPECT_EQ(at[1], "SMALL_FI.DAT;1");
    EXPECT_EQ(at[2], "SMALL_F2.DAT;1");
    EXPECT_EQ(at[10], "SMALL_F0.DAT;1");
    EXPECT_EQ(at[11], "SMALL_11.DAT;1");
    EXPECT_EQ(at[100], "SMALL_00.DAT;1");
    EXPECT_EQ(at[101], "SMALL101.DAT;1");
    EXPECT_EQ(at[1000], "SMALL000.DAT;1");
    EXPECT_EQ(at[1001], "SMAL1001.DAT;1");
}

TEST(NameConverter, KeepsTheFirstResultForAKey) {
    Engine engine(fs::option::IsoLevel1);
    auto converter = makeConverter(engine, Space::Level1);
    auto first = engine.string("first.txt");
    auto second = engine.string("second.txt");
    EXPECT_EQ(convert(converter.get(), Space::Level1, first.get(), 7, 0), "FIRST.TXT;1");
    EXPECT_EQ(convert(converter.get(), Space::Level1, second.get(), 7, 0), "FIRST.TXT;1");
}

// Two nodes whose addresses agree in their low 32 bits must still get their own names.
TEST(NameConverter, KeysAreNotCutToThirtyTwoBits) {
    Engine engine(fs::option::IsoLevel1);
    for (Space space : {Space::Level1, Space::Joliet}) {
        auto converter = makeConverter(engine, space);
        auto a = engine.string("alpha.txt");
        auto b = engine.string("beta.txt");
        const vexa::NameKey low = 0x1234'5678;
        const vexa::NameKey high = (vexa::NameKey{1} << 32) | low;
        const std::string first = convert(converter.get(), space, a.get(), low, 0);
        const std::string second = convert(converter.get(), space, b.get(), high, 0);
        EXPECT_NE(first, second);
        EXPECT_EQ(second.substr(0, 4), isWide(space) ? "beta" : "BETA");
    }
}

TEST(NameConverter, ConvertsToStringsWithAndWithoutVersion) {
    Engine engine(fs::option::IsoLevel1);
    auto converter = vexa::CPtr<fs::CISOFilesystem::CISOJolietNameConverter>::adopt(
        new fs::CISOFilesystem::CISOJolietNameConverter(engine.manager.get(), false));
    auto name = engine.string("Notes.txt");
    auto full = vexa::CPtr<vexa::IString>::adopt(converter->convertNameToString(1, name.get(), 0));
    auto bare = vexa::CPtr<vexa::IString>::adopt(converter->convertNameToStringWithoutVersion(1, name.get(), 0));
    EXPECT_EQ(toUtf8(full.get()), "Notes.txt;1");
    EXPECT_EQ(toUtf8(bare.get()), "Notes.txt");
}

TEST(NameConverter, ReservedNamesAreNeverProduced) {
    Engine engine(fs::option::IsoLevel1);
    auto converter = vexa::CPtr<fs::CISOFilesystem::CISOLevel1NameConverter>::adopt(
        new fs::CISOFilesystem::CISOLevel1NameConverter(engine.manager.get()));
    auto reserved = engine.string("README.TXT");
    converter->reserveName(reserved.get());
    auto name = engine.string("readme.txt");
    EXPECT_EQ(convert(converter.get(), Space::Level1, name.get(), 1, 0), "README2.TXT;1");
}

TEST(NameConverter, RefusesAnOutputBufferThatIsTooSmall) {
    Engine engine(fs::option::IsoLevel1);
    for (Space space : {Space::Level1, Space::Joliet, Space::Null}) {
        auto converter = makeConverter(engine, space);
        auto name = engine.string("readme.txt");
        char small[4];
        EXPECT_FALSE(converter->convertName(1, small, sizeof small, name.get(), 0));
    }
}

}  // namespace
