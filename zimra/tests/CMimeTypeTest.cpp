// MIME types: parsing type and subtype, finding them by file extension, and the extension table.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "zimra/CException.h"
#include "zimra/CMimeType.h"
#include "zimra/CMimeTypeTable.h"
#include "zimra/Create.h"
#include "zimra/StringConversion.h"

using namespace zimra;

namespace {

String s(std::string_view utf8) { return fromUTF8(utf8.empty() ? "" : utf8.data(), static_cast<int32_t>(utf8.size())); }

std::string show(const String& text) {
    const String bytes = toUTF8Encoded(text);
    return std::string(reinterpret_cast<const char*>(bytes->getData()), static_cast<size_t>(bytes->getByteLength()));
}

}  // namespace

TEST(CMimeType, ParsesTextsAndExtensions) {
    const struct {
        std::string text, expected;
    } cases[] = {
        {"audio/mpeg", "audio/mpeg"},
        {"text/html; charset=utf-8", "text/html; charset=utf-8"},
        {"a/b/", "a/b"},
        {"/html", "/html"},
        {"Image/PNG", "Image/PNG"},
        {".mp3", "audio/mpeg"},
        {".MP3", "audio/mpeg"},
        {".dvr-ms", "video/mpeg"},
        {".crvaudio", "audio/ogg"},
        {".wbmxl", "application/vnd.wap.wbxml"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const P<CMimeType> type = create<CMimeType>(s(c.text));
        EXPECT_EQ(show(type->toString()), c.expected);
        EXPECT_EQ(show(static_cast<const IBase&>(*type).toString()), c.expected);
        EXPECT_FALSE(type->isEmpty());
    }
}

TEST(CMimeType, RefusesTextsThatAreNotTwoParts) {
    const struct {
        std::string text, message;
    } cases[] = {
        {"audio", "Incomplete Mimetype: audio"},
        {"a/b/c", "Incomplete Mimetype: a/b/c"},
        {"a//b", "Incomplete Mimetype: a//b"},
        {"", "Incomplete Mimetype: "},
        {".unknownext", "Incomplete Mimetype: "},
        {".", "Incomplete Mimetype: "},
        // Characters the table cannot hold never match, even where the code page would drop them.
        {".mp\xE4\xB8\x80" "3", "Incomplete Mimetype: "},
        {".mp\xC3\xA9", "Incomplete Mimetype: "},
        {std::string(".mp3\0", 5), "Incomplete Mimetype: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            CMimeType type(s(c.text));
            ADD_FAILURE() << "accepted as " << show(type.toString());
        } catch (const CException& e) {
            EXPECT_EQ(show(e.getMessage()), c.message);
            EXPECT_TRUE(e.getDescription()->isNull());
        }
    }
}

TEST(CMimeType, EmptyAndGivenPartsAreKeptAsTheyAre) {
    const CMimeType empty;
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_EQ(show(empty.toString()), "/");
    EXPECT_TRUE(CMimeType(s(""), s("")).isEmpty());
    EXPECT_EQ(show(CMimeType(s("a/b"), s("c")).toString()), "a/b/c");
    const CMimeType copy(CMimeType(s("video/mp4")));
    EXPECT_EQ(show(copy.toString()), "video/mp4");
}

TEST(CMimeTypeTable, FindsExtensionsInAnyCaseAndKeepsEveryPairPerType) {
    const CMimeTypeTable table;
    EXPECT_EQ(table.getMimeType(".JPG"), "image/jpeg");
    EXPECT_EQ(table.getMimeType(".Tar"), "application/x-tar");
    EXPECT_EQ(table.getMimeType("mp3"), "");
    EXPECT_EQ(table.getMimeType(""), "");
    EXPECT_EQ(table.getMimeType(std::string_view(".mp3\0", 5)), "");
    // '.dvr-ms' is listed twice: the later pair decides the lookup, and both pairs stay under their type.
    EXPECT_EQ(table.getMimeType(".dvr-ms"), "video/mpeg");
    EXPECT_EQ(table.getExtensions("video/x-ms-dvr"), std::vector<std::string>{".dvr-ms"});
    EXPECT_EQ(table.getExtensions("video/mpeg"),
              (std::vector<std::string>{".vob", ".mpe", ".mpeg", ".mpg", ".ts", ".dvr-ms", ".m2v", ".m1v"}));
    EXPECT_TRUE(table.getExtensions("audio/unknown").empty());
    for (const char* mimeType : {"application/octet-stream", "audio/ogg", "video/webm", "text/plain"}) {
        EXPECT_FALSE(table.getExtensions(mimeType).empty()) << mimeType;
        for (const std::string& extension : table.getExtensions(mimeType))
            EXPECT_EQ(table.getMimeType(extension), mimeType) << extension;
    }
}
