// The table of contents: disc ids against an independent computation, query texts and their cache, JSON.
#include <gtest/gtest.h>

#include "cdinfo/CDiscInfo.h"
#include "testsupport/RunTool.h"
#include "zimra/IString.h"
#include "zimra/StringConversion.h"

namespace {

std::string utf8(const zimra::String& text) {
    return zimra::toUtf8Text(text);
}

struct Toc {
    std::vector<int32_t> starts;  // frames, without lead-in
    int32_t lastFrames;           // length of the last track
};

cdinfo::CDiscInfo discOf(const Toc& toc, bool hidden = false) {
    cdinfo::CDiscInfo disc;
    for (std::size_t i = 0; i < toc.starts.size(); ++i) {
        const int32_t frames = i + 1 < toc.starts.size() ? toc.starts[i + 1] - toc.starts[i] : toc.lastFrames;
        disc.addTrack(toc.starts[i], i == 0 ? 150 : 0, frames);
    }
    disc.setHiddenTrackInPregap(hidden);
    return disc;
}

}  // namespace

TEST(CDiscInfo, DiscIdMatchesAnIndependentComputation) {
    KILN_REQUIRE_TOOL("python3");
    const std::vector<Toc> tocs = {
        {{0, 15000, 30000}, 20000},
        {{0}, 75 * 60 * 74},
        {{0, 21445, 39845, 58102, 77520, 99015, 118900, 140005, 160001, 181234, 200500}, 17777},
        {{32, 18000, 36511, 54102, 71997, 90000, 108123, 126000, 144444, 162000, 180000, 198765, 216000, 234567,
          252000, 270001, 288000, 306000, 324000},
         1234},
    };
    // The freedb disc id as its documentation gives it: digit sums of the track start seconds (lead-in
    // included), the playing time, the track count.
    const char* script =
        "import sys\n"
        "for toc in sys.argv[1:]:\n"
        "  *starts, last = [int(v) for v in toc.split(',')]\n"
        "  offsets = [s + 150 for s in starts]\n"
        "  leadout = offsets[-1] + last\n"
        "  n = sum(sum(int(d) for d in str(o // 75)) for o in offsets)\n"
        "  t = leadout // 75 - offsets[0] // 75\n"
        "  print('%08x' % (((n % 255) << 24) | (t << 8) | len(offsets)))\n";
    std::vector<std::string> argv = {"python3", "-c", script};
    for (const Toc& toc : tocs) {
        std::string arg;
        for (int32_t s : toc.starts)
            arg += std::to_string(s) + ",";
        argv.push_back(arg + std::to_string(toc.lastFrames));
    }
    kiln::test::ToolResult r = kiln::test::runTool(argv);
    ASSERT_TRUE(r.ok()) << r.err;
    std::string ours;
    for (const Toc& toc : tocs) {
        char id[16];
        std::snprintf(id, sizeof id, "%08x\n", discOf(toc).getDiscID());
        ours += id;
    }
    EXPECT_EQ(ours, r.out);
}

TEST(CDiscInfo, BuildsQueryTexts) {
    cdinfo::CDiscInfo disc = discOf({{0, 15000, 30000}, 20000});
    char id[16];
    std::snprintf(id, sizeof id, "%08x", disc.getDiscID());
    EXPECT_EQ(utf8(disc.getQuery()), std::string("cddb+query+") + id + "+3+150+15150+30150+668");
    EXPECT_EQ(utf8(disc.getQueryEx()), "0:15000:30000:50000");
    disc.setAppendedHiddenDataTrack(true);
    EXPECT_EQ(utf8(disc.getQueryEx()), "0:15000:-30000:50000");

    // A hidden first track counts in neither the id nor the queries; the first counted track uses its pre-gap.
    cdinfo::CDiscInfo hidden;
    hidden.addTrack(0, 0, 1500);
    hidden.addTrack(1500, 100, 13500);
    hidden.addTrack(15000, 0, 20000);
    hidden.setHiddenTrackInPregap(true);
    EXPECT_EQ(utf8(hidden.getQueryEx()), "1450:15000:35000");
    EXPECT_EQ(hidden.getDiscID() & 0xFF, 2u);
    EXPECT_NE(utf8(hidden.getQuery()).find("+2+1600+15150+"), std::string::npos) << utf8(hidden.getQuery());

    cdinfo::CDiscInfo onlyHidden;
    onlyHidden.addTrack(0, 150, 7500);
    onlyHidden.setHiddenTrackInPregap(true);
    EXPECT_EQ(onlyHidden.getDiscID(), 100u << 8);
}

TEST(CDiscInfo, QueriesFollowTracksAddedAfterThem) {
    cdinfo::CDiscInfo disc = discOf({{0, 15000}, 20000});
    const std::string before = utf8(disc.getQueryEx());
    disc.addTrack(35000, 0, 1000);
    EXPECT_EQ(before, "0:15000:35000");
    EXPECT_EQ(utf8(disc.getQueryEx()), "0:15000:35000:36000");
    EXPECT_EQ(disc.getDiscID() & 0xFF, 3u);
}

TEST(CDiscInfo, EmptyTableAndJson) {
    cdinfo::CDiscInfo empty;
    EXPECT_EQ(empty.getDiscID(), 0xFFFFFFFFu);
    EXPECT_EQ(empty.getLastTrackEndOffset(), 0);
    EXPECT_EQ(empty.getLengthSeconds(), 0);
    EXPECT_EQ(utf8(empty.getQuery()), "");
    EXPECT_EQ(utf8(empty.toJson(false)),
              "{ \"tracks\" : [ ], \"hiddenTrackInPregap\" : false, \"appendedHiddenDataTrack\" : false, "
              "\"isTrustedToc\" : true }");
    cdinfo::CDiscInfo disc = discOf({{0}, 7500});
    EXPECT_EQ(utf8(disc.toJson(false)).find("query"), std::string::npos);
    disc.getQueryEx();
    const std::string json = utf8(disc.toJson(true));
    EXPECT_NE(json.find("\n\t\"lengthSeconds\" : 100,"), std::string::npos) << json;
    EXPECT_NE(json.find("\"query\" : \"cddb+query+"), std::string::npos) << json;
    EXPECT_NE(json.find("\"queryEx\" : \"0:7500\" }"), std::string::npos) << json;
}
