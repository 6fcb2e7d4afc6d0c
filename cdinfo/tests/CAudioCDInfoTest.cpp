// Answers of the CD-information service: reading and cleaning them, their lists, releases and genres.
#include <gtest/gtest.h>

#include "CdinfoTestSupport.h"

using namespace cdinfotest;

TEST(CAudioCDInfo, ReadsAndCleansAnswers) {
    const char* three = "<track name=\"a\"/><track name=\"b\"/><track name=\"c\"/>";
    {
        Read r = readAnswer(std::string("<metadata album=\" Album \" artist=\"Artist\" year=\"0199\">") + three +
                            "</metadata>");
        EXPECT_TRUE(r.usable);
        EXPECT_EQ(r.answer->source, 0);
        EXPECT_EQ(utf8(r.answer->genre), "");
        EXPECT_EQ(utf8(r.answer->album), "Album");
        ASSERT_EQ(r.answer->releases.size(), 1u);
        EXPECT_EQ(utf8(r.answer->releases[0].country.code), "XW");
        EXPECT_EQ(utf8(r.answer->releases[0].date), "199");
    }
    const struct {
        const char* attributes;
        const char* genre;
        bool given;
    } genres[] = {
        {"source=\"freedb\" id=\"rock/0a0b0c0d\"", "Rock", false},
        {"source=\" FreeDB \" id=\"newage/1\"", "Newage", false},
        {"source=\"freedb\" id=\"ost/1\"", "Soundtrack", false},
        {"source=\"discogs\" id=\"rock/1\"", "", false},
        {"source=\"freedb\" id=\"rock/1\" genre=\" Jazz \"", "Jazz", true},
    };
    for (const auto& g : genres) {
        Read r = readAnswer(std::string("<disc album=\"A\" artist=\"B\" ") + g.attributes + ">" + three + "</disc>");
        EXPECT_EQ(utf8(r.answer->genre), g.genre) << g.attributes;
        EXPECT_EQ(r.answer->genreGiven, g.given) << g.attributes;
    }
    const struct {
        const char* relevance;
        int expected;
    } relevances[] = {{"250", 100}, {"300", 100}, {"-1", 100}, {"abc", 100}, {"42", 42}, {"0", 0}};
    for (const auto& c : relevances)
        EXPECT_EQ(readAnswer(std::string("<disc album=\"A\" artist=\"B\" relevance=\"") + c.relevance + "\">" + three +
                             "</disc>")
                      .answer->relevance,
                  c.expected)
            << c.relevance;
    EXPECT_FALSE(readAnswer(std::string("<disc album=\"A\">") + three + "</disc>").usable);
    EXPECT_FALSE(readAnswer(std::string("<other album=\"A\" artist=\"B\">") + three + "</other>").usable);
    EXPECT_FALSE(readAnswer("<disc album=\"A\" artist=\"B\"/>").usable);
}

TEST(CAudioCDInfo, TakesDiscNumbersOutOfTitles) {
    const struct {
        const char* album;
        const char* discnumber;
        const char* title;
        int number, count;
    } cases[] = {
        {"Greatest Hits (Disc 2)", "", "Greatest Hits", 2, 2},
        {"Greatest Hits - CD 1", "", "Greatest Hits", 1, 1},
        {"Album [CD2] Bonus", "", "Album Bonus", 2, 2},
        {"Best (CD 1)", "2", "Best", 2, 2},
        {"Discovery", "", "Discovery", 0, 0},
    };
    for (const auto& c : cases) {
        Read r = readAnswer(std::string("<disc album=\"") + c.album + "\" artist=\"B\"" +
                            (*c.discnumber ? std::string(" discnumber=\"") + c.discnumber + "\"" : "") +
                            "><track name=\"t\"/></disc>");
        EXPECT_EQ(utf8(r.answer->album), c.title) << c.album;
        EXPECT_EQ(r.answer->discNumber, c.number) << c.album;
        EXPECT_EQ(r.answer->discCount, c.count) << c.album;
    }
}

TEST(CAudioCDInfo, SplitsArtistsOutOfTrackNamesWhenMostTracksHaveThem) {
    const struct {
        const char* tracks;
        const char* source;
        const char* expected;
    } cases[] = {
        {"<track name=\"A / x\"/><track name=\"B / y\"/><track name=\"z\"/>", "freedb", "A: x;B: y;: z;"},
        {"<track name=\"A / x\"/><track name=\"B / y\"/><track name=\"z\" artist=\"Z\"/>", "freedb",
         ": A / x;: B / y;Z: z;"},
        {"<track name=\"A / x\"/><track name=\"B / y\"/>", "musicbrainz", ": A / x;: B / y;"},
        {"<track name=\"A - x\"/><track name=\"B / y\"/><track name=\"C - z\"/>", "custom", "A: x;: B / y;C: z;"},
        {"<track name=\"(no data)\"/><track name=\" t \"/>", "custom", ": t;"},
    };
    for (const auto& c : cases) {
        Read r = readAnswer(std::string("<disc album=\"A\" artist=\"B\" source=\"") + c.source + "\">" + c.tracks +
                            "</disc>");
        EXPECT_EQ(tracksOf(*r.answer), c.expected) << c.tracks;
    }
}

TEST(CAudioCDInfo, InsertsTheHiddenTrackTheAnswerDoesNotList) {
    cdinfo::CDiscInfo toc;
    for (int i = 0; i < 11; ++i)
        toc.addTrack(i * 1000, 150, 1000);
    toc.setHiddenTrackInPregap(true);
    std::string tracks;
    for (int i = 0; i < 10; ++i)
        tracks += "<track name=\"t" + std::to_string(i) + "\"/>";
    Read r = readAnswer("<disc album=\"A\" artist=\"B\" year=\"1999\">" + tracks + "</disc>", toc);
    ASSERT_EQ(r.answer->tracks.size(), 11u);
    EXPECT_EQ(utf8(r.answer->tracks[0]->title), "Hidden Track");
    EXPECT_EQ(utf8(r.answer->tracks[0]->year), "1999");
}

TEST(CAudioCDInfo, CleansLabelsAndReleases) {
    Read r = readAnswer(
        "<disc album=\"A\" artist=\"B\" year=\"2001\" barcode=\"0 12345-678\"><track name=\"t\"/>"
        "<label name=\"(no label)\" catno=\"0AB-12\"/><label name=\"NONE\" catno=\"ab 12\"/><label name=\"Label\"/>"
        "<label name=\"LABEL\"/><release country=\"DE\" date=\"no data\"/><release country=\"de\" date=\"2002\"/>"
        "<release date=\"2003\"/><release/><release country=\"US\"/></disc>");
    EXPECT_EQ(r.answer->labels.size(), 1u);
    EXPECT_EQ(utf8(r.answer->labels.values()[0]), "Label");
    ASSERT_EQ(r.answer->catalogueNumbers.size(), 1u);
    EXPECT_EQ(utf8(r.answer->catalogueNumbers.values()[0]), "0AB-12");
    EXPECT_EQ(utf8(r.answer->barcodes.values()[0]), "12345678");
    std::string releases;
    for (const cdinfo::SRelease& release : r.answer->releases) {
        releases += utf8(release.country.code) + "@" + utf8(release.date) + "[";
        for (int32_t n : release.country.numbers)
            releases += std::to_string(n) + ",";
        releases += "]";
    }
    EXPECT_EQ(releases, "DE@2001[89,76,243,0,]XW@2003[0,243,0,]US@2001[243,0,]");
}

TEST(CAudioCDValueList, NormalisesAndRejectsRepeats) {
    cdinfo::CAudioCDBarcodeList barcodes;
    EXPECT_FALSE(barcodes.add(str("   "), false));
    EXPECT_TRUE(barcodes.add(str("4 006381-333931"), false));
    EXPECT_FALSE(barcodes.add(str("04006381333931"), false));
    EXPECT_TRUE(barcodes.add(str("0-as given"), true));
    EXPECT_EQ(utf8(barcodes.values()[0]), "4006381333931");
    EXPECT_EQ(utf8(barcodes.values()[1]), "0-as given");
    cdinfo::CAudioCDCatalogueNumberList numbers;
    EXPECT_TRUE(numbers.add(str("0CAT-123"), false));
    EXPECT_FALSE(numbers.add(str("cat 123"), false));
    EXPECT_EQ(utf8(numbers.values()[0]), "0CAT-123");
    cdinfo::CAudioCDValueList labels;
    EXPECT_TRUE(labels.add(str("Label"), false));
    EXPECT_FALSE(labels.add(str("LABEL"), false));
    EXPECT_TRUE(labels.contains(str("label")));
}

TEST(CAudioCDInfo, GenreNamesAndCountryTable) {
    auto names = cdinfo::getGenreNames();
    ASSERT_EQ(names->getCount(), 147);
    auto name = [&](int i) { return utf8(zimra::String(zimra::cast<zimra::IString>(names->get(i)))); };
    EXPECT_EQ(name(0), "");
    EXPECT_EQ(name(1), "Blues");
    EXPECT_EQ(name(146), "Synthpop");
    for (int i = 1; i < 147; ++i) {
        if (name(i) == "Satire") {
            EXPECT_EQ(name(i - 1), "Primus");
        }
        if (name(i) == "Polsk Punk") {
            EXPECT_EQ(name(i - 1), "BritPop");
        }
    }
    ASSERT_EQ(cdinfo::countryTable().size(), 259u);
    EXPECT_EQ(cdinfo::countryTable().back().number, 257);
    EXPECT_EQ(cdinfo::SRelease(str("JP"), str("")).country.number, 117);
    cdinfo::SRelease copy = cdinfo::SRelease(str("AT"), str("1990"));
    EXPECT_EQ(copy.country.numbers, (std::vector<int32_t>{15, 89, 76, 243, 0}));
}
