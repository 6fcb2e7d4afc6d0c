// Tests of shell item ID lists, "shellid" URIs, the special folders and the icon URIs of items.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ValueTestText.h"
#include "testsupport/Fixtures.h"
#include "testsupport/TempHome.h"
#include "zimra/CError.h"
#include "zimra/Create.h"
#include "zimra/CURI.h"
#include "zimra/CURIError.h"
#include "zimra/CURIFormatError.h"
#include "zimra/CInvalidArgError.h"
#include "zimra/CURITypeNotSupportedError.h"
#include "zimra/posix/CItemIDList.h"
#include "zimra/posix/ShellItems.h"

using namespace zimra;
using namespace zimra::posix;
using valuetest::str;
using valuetest::utf8;

namespace {

P<IURI> uri(const std::string& text) {
    return createURI(str(text));
}

}  // namespace

TEST(CItemIDList, ShellidURIsRoundTripThroughPathsAndLists) {
    // Blanks, a percent sign, non-ASCII and a '#' in a name must survive both directions.
    const std::string path = "/tmp/a b/100%#x/\xc3\xa4\xe2\x82\xac.txt";
    const P<CItemIDList> list = pathToIDList(path);
    ASSERT_EQ(list->getItems().size(), 5u);
    EXPECT_EQ(list->getItems()[0], "/");
    const P<IURI> shellid = list->toURI(false);
    EXPECT_EQ(utf8(shellid->toString()).rfind("shellid:/2f/746d70/6120622f", 0), std::string::npos);
    EXPECT_EQ(utf8(shellid->toString()).rfind("shellid:/2f/746d70/612062/", 0), 0u) << utf8(shellid->toString());

    const P<CItemIDList> back = CItemIDList::parseURI(*uri(utf8(shellid->toString())));
    EXPECT_EQ(back->getItems(), list->getItems());
    EXPECT_EQ(idListToPath(*back, false), path);
    const P<IURI> file = CItemIDList::fromURI(*shellid);
    EXPECT_TRUE(file->isScheme(String("file")));
    EXPECT_EQ(utf8(file->getPath()), path);

    // A folder's URI keeps its trailing separator both ways.
    const P<IURI> folder = pathToIDList("/tmp/x/")->toURI(true);
    EXPECT_EQ(utf8(folder->toString()), "shellid:/2f/746d70/78/");
    EXPECT_EQ(utf8(CItemIDList::fromURI(*folder)->getPath()), "/tmp/x/");
    EXPECT_EQ(utf8(CItemIDList::fromURI(*pathToIDList("/tmp/x")->toURI(false))->getPath()), "/tmp/x");
}

TEST(CItemIDList, ParentsFileURIsAndTheDesktop) {
    const P<CItemIDList> list = pathToIDList("/a/./b/../c");
    EXPECT_EQ(idListToPath(*list, false), "/a/c");
    EXPECT_EQ(idListToPath(*list->getParent(), true), "/a/");
    EXPECT_FALSE(create<CItemIDList>()->getParent());
    P<CItemIDList> shrinking = pathToIDList("/a");
    EXPECT_TRUE(shrinking->removeLast());
    EXPECT_TRUE(shrinking->removeLast());
    EXPECT_FALSE(shrinking->removeLast());

    const P<IURI> file = uri("file:///x/y.txt");
    EXPECT_EQ(CItemIDList::fromURI(*file).get(), file.get());

    // The desktop is the user's desktop folder, from the user-dirs file when it names one.
    const std::filesystem::path home = kiln::test::currentHome().home();
    EXPECT_EQ(utf8(getSpecialFolderURI(kFolderDesktop)->toString()), "shellid:/");
    EXPECT_EQ(utf8(CItemIDList::fromURI(*uri("shellid:/"))->getPath()), home.string() + "/Desktop/");
    const char* config = std::getenv("XDG_CONFIG_HOME");
    ASSERT_TRUE(config);
    std::filesystem::create_directories(config);
    kiln::test::writeText(std::filesystem::path(config) / "user-dirs.dirs",
                          "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"
                          "XDG_MUSIC_DIR=\"/srv/music\"\n");
    EXPECT_EQ(utf8(CItemIDList::fromURI(*uri("shellid:/"))->getPath()), home.string() + "/Schreibtisch/");
    EXPECT_EQ(idListToPath(*getSpecialFolderIDList(kFolderMusic), false), "/srv/music");
    EXPECT_EQ(idListToPath(*getSpecialFolderIDList(kFolderDocuments), false), home.string());
    EXPECT_FALSE(getSpecialFolderIDList(0x7777));
}

TEST(CItemIDList, BadShellidURIsAndListsWithoutPathAreRefused) {
    EXPECT_THROW(CItemIDList::parseURI(*uri("file:///tmp")), CURITypeNotSupportedError);
    EXPECT_THROW(CItemIDList::fromURI(*uri("http://host/x")), CURITypeNotSupportedError);
    for (const char* text : {"shellid:2f", "shellid:/2f//78", "shellid:/2", "shellid:/zz", "shellid:/2f/7g",
                             "shellid:", "shellid://"}) {
        EXPECT_THROW(CItemIDList::parseURI(*uri(text)), CURIError) << text;
    }
    // Names that would leave the item, or a list that does not start at the root, have no path.
    for (const char* text : {"shellid:/61/62", "shellid:/2f/2e2e/6574", "shellid:/2f/612f62", "shellid:/2f/6100"}) {
        try {
            CItemIDList::fromURI(*uri(text));
            ADD_FAILURE() << text;
        } catch (const CError& error) {
            EXPECT_EQ(utf8(error.getMessage()), "The ITEMIDLIST does not refer to a path.") << text;
        }
    }
    EXPECT_THROW(pathToIDList("relative/path"), CError);
}

TEST(CItemIDList, ItemsLongerThanTheShellLayoutHoldsAreRefused) {
    // 65,533 bytes fill an item of the shell's layout (its 16-bit count includes the count's 2 bytes).
    const std::string largest(CItemIDList::kLargestItem, '\x5a');
    const P<CItemIDList> list = create<CItemIDList>(std::vector<std::string>{"/", largest});
    const P<IURI> text = list->toURI(false);
    EXPECT_EQ(CItemIDList::parseURI(*text)->getItems(), list->getItems());
    const std::string tooLong = "shellid:/2f/" + std::string((CItemIDList::kLargestItem + 1) * 2, 'a');
    try {
        CItemIDList::parseURI(*uri(tooLong));
        FAIL() << "an item of 65,534 bytes was read";
    } catch (const CURIFormatError& error) {
        EXPECT_EQ(utf8(error.getMessage()).rfind("The URI ('shellid:/2f/aaaa", 0), 0u);
        EXPECT_NE(utf8(error.getMessage()).find("') has an invalid format."), std::string::npos);
    }
    EXPECT_THROW(list->append(largest + "x"), CInvalidArgError);
    // Two hexadecimal-looking bytes that are one character beyond ASCII are no item.
    EXPECT_THROW(CItemIDList::parseURI(*uri("shellid:/\xdc\x96")), CURIFormatError);
    EXPECT_THROW(create<CItemIDList>(std::vector<std::string>{largest + "x"}), CInvalidArgError);
    EXPECT_EQ(utf8(CURIFormatError(nullptr).getMessage()), "The URI has an invalid format.");
}

TEST(ShellItems, IconURIsFollowTheMimeTypeOfTheItem) {
    const std::filesystem::path folder = kiln::test::makeTempDir("icons");
    kiln::test::writeText(folder / "song.MP3", "x");
    kiln::test::writeText(folder / "noextension", "x");
    const auto iconOf = [&](const std::string& name, bool open) {
        const P<IURI> icon = getShellIconURI(*uri("file://" + (folder / name).string()), open);
        return icon ? utf8(icon->toString()) : std::string("none");
    };
    EXPECT_EQ(iconOf("song.MP3", false), "mimeicon:audio/mpeg");
    EXPECT_EQ(iconOf("noextension", false), "mimeicon:application/octet-stream");
    EXPECT_EQ(iconOf("", false), "themeicon:folder");
    EXPECT_EQ(iconOf("", true), "themeicon:folder-open");
    EXPECT_EQ(iconOf("missing.txt", false), "none");
}
