// The default answer filter: validity, threshold, one answer per artist, order and genre transfer.
#include <gtest/gtest.h>

#include "CdinfoTestSupport.h"
#include "cdinfo/CFilteredAudioCDInfo.h"

using namespace cdinfotest;

namespace {

zimra::P<cdinfo::CAudioCDInfo> answer(const char* album, const char* artist, int relevance, const char* genre = "",
                                      bool withTracks = true) {
    auto made = zimra::create<cdinfo::CAudioCDInfo>();
    made->album = str(album);
    made->artist = str(artist);
    made->relevance = static_cast<uint8_t>(relevance);
    made->genre = str(genre);
    if (withTracks) {
        auto track = zimra::create<cdinfo::CAudioTrackInfo>();
        track->title = str("t");
        made->tracks.push_back(track);
    }
    return made;
}

std::string run(cdinfo::CFilteredAudioCDInfo& filter, const cdinfo::AnswerList& input) {
    EXPECT_TRUE(filter.filter(input, nullptr));
    std::string out;
    for (const auto& a : filter.getFilteredResults())
        out += utf8(a->album) + "(" + utf8(a->genre) + (a->genreGiven ? "!" : "") + ");";
    return out;
}

}  // namespace

TEST(CDefaultAudioCDFilter, KeepsOneAnswerPerArtistOrderedByRelevance) {
    const struct {
        int minRelevance;
        cdinfo::AnswerList input;
        const char* expected;
    } cases[] = {
        {0, {}, ""},
        {0, {answer("A", "Band", 60), answer("B", "BAND", 90)}, "A();"},
        {0, {answer("A", "x", 40), answer("B", "y", 90), answer("C", "z", 90)}, "B();C();A();"},
        {50, {answer("A", "Band", 40), answer("B", "band", 60)}, "B();"},
        {0, {answer("A", "Band", 50, "", false), answer("B", "Band", 50, "Rock", false), answer("C", "band", 50)},
         "C();"},
        // The Band and the band. share a genre but are two artists.
        {0, {answer("A", "The Band", 50), answer("B", "the band.", 60, "Rock"), answer("C", "THE BAND", 70)},
         "B(Rock);A(Rock);"},
    };
    for (const auto& c : cases) {
        auto filter = zimra::create<cdinfo::CDefaultAudioCDFilter>(c.minRelevance);
        EXPECT_EQ(run(*filter, c.input), c.expected) << c.expected;
    }
}
