// The differential data list: its "CRV--DIF" chunk file both ways, and its identifier text.
#include "IsoTestSupport.h"

#include "fs/CDifferentialDataList.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using enginetest::Engine;
using enginetest::memoryStream;
using enginetest::readAll;

namespace {

std::string le(std::uint64_t value, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>(value >> (8 * i)));
    return out;
}
std::string chunk(const std::string& id, const std::string& payload) { return id + le(payload.size(), 8) + payload; }
std::string file(const std::string& content, const std::string& magic = "CRV--DIF") {
    return magic + le(content.size(), 8) + content;
}
std::string version(std::uint32_t first, std::uint32_t second) { return chunk("VERS", le(first, 4) + le(second, 4)); }

}  // namespace

TEST(DifferentialDataList, WritesPresentLocationsAndReadsThemBack) {
    Engine engine(0);
    fs::CDifferentialDataList list;
    list.session(list.addSession()) = {100, 200, 300};
    list.addSession();  // all absent
    list.session(list.addSession()) = {-5, 0, 0x123456789A};
    auto stream = vexa::CPtr<vexa::IReadStream>::adopt(list.writeList(engine.manager.get()));
    ASSERT_TRUE(stream);
    const auto bytes = readAll(stream.get());
    const std::string expected =
        file(version(1, 1) +
             chunk("SESS", chunk("SESN", chunk("UDFL", le(200, 8)) + chunk("ISOL", le(100, 8)) + chunk("DIFL", le(300, 8))) +
                               chunk("SESN", "") + chunk("SESN", chunk("DIFL", le(0x123456789A, 8)))));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), expected);

    fs::CDifferentialDataList back;
    ASSERT_TRUE(back.readList(stream.get()));
    ASSERT_EQ(back.getSessionCount(), 3u);
    EXPECT_EQ(back.getISOLocation(0), 100);
    EXPECT_EQ(back.session(0).udfLocation, 200);
    EXPECT_EQ(back.session(0).difLocation, 300);
    EXPECT_EQ(back.session(1).isoLocation, 0);
    EXPECT_EQ(back.getISOLocation(2), 0);  // a negative location is not written
    EXPECT_EQ(back.session(2).difLocation, 0x123456789A);
}

TEST(DifferentialDataList, AcceptsOrRefusesStoredForms) {
    Engine engine(0);
    const struct {
        const char* what;
        std::string bytes;
        bool accepted;
        std::size_t sessions;
    } cases[] = {
        {"second version above one", file(version(1, 2)), false, 0},
        {"only the second version counts", file(version(7, 1)), true, 0},
        {"another magic", file(version(1, 1), "CRV--XXX"), false, 0},
        {"version not first", file(chunk("SESS", "") + version(1, 1)), false, 0},
        {"no sessions chunk", file(version(1, 1) + chunk("ELSE", "abc")), true, 0},
        {"unknown chunks skipped",
         file(version(1, 1) + chunk("SESS", chunk("JUNK", "x") + chunk("SESN", chunk("ODDS", "y") + chunk("ISOL", le(9, 8))))),
         true, 1},
        {"truncated", file(version(1, 1)).substr(0, 20), false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::CDifferentialDataList list;
        EXPECT_EQ(list.readList(memoryStream(engine.manager.get(), c.bytes).get()), c.accepted);
        EXPECT_EQ(list.getSessionCount(), c.sessions);
    }
}

TEST(DifferentialDataList, MakesTheIdentifierTextOnlyWhenItFits) {
    char buffer[64];
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_FALSE(fs::CDifferentialDataList::makeIdentifierText(buffer, 10, 16));
    EXPECT_EQ(buffer[0], 'x');
    EXPECT_TRUE(fs::CDifferentialDataList::makeIdentifierText(buffer, 11, 16));
    EXPECT_STREQ(buffer, "CRV-DIF10-");
    EXPECT_TRUE(fs::CDifferentialDataList::makeIdentifierText(buffer, sizeof buffer, 0x1A2B));
    EXPECT_STREQ(buffer, "CRV-DIF1A2B-");
    EXPECT_FALSE(fs::CDifferentialDataList::makeIdentifierText(buffer, sizeof buffer, -1));  // 16 digits

    fs::CIdentifierText text;
    text.set("DIF", "1");
    text.set("ISO", "2");
    text.set("DIF", "3");
    EXPECT_EQ(text.text(), "CRV-DIF3-ISO2-");
}
