// The path service: URIs to POSIX paths and back, name checks, containment and environment texts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "testsupport/Fixtures.h"
#include "testsupport/TempHome.h"
#include "ValueTestText.h"
#include "zimra/CError.h"
#include "zimra/CGlobalObjFactory.h"
#include "zimra/CURI.h"
#include "zimra/IPathes.h"
#include "zimra/StringConversion.h"
#include "zimra/posix/CPathes.h"

using namespace zimra;
using valuetest::show;

namespace {

P<IURI> uri(const std::string& text) { return createURI(fromUTF8(text)); }

P<IPathes> pathes() { return get<IPathes>(); }

// Sets one variable for the test's lifetime.
struct ScopedVariable {
    ScopedVariable(const char* name, const char* value) : name(name) { setenv(name, value, 1); }
    ~ScopedVariable() { unsetenv(name); }
    const char* name;
};

}  // namespace

TEST(CPathes, UriToPathGivesPosixPathsAndRefusesWhatNamesNoLocalFile) {
    struct Case {
        const char* uri;
        const char* strict;   // allowNonFile false
        const char* lenient;  // allowNonFile true
    } cases[] = {
        {"file:///home/a/b.txt", "/home/a/b.txt", "/home/a/b.txt"},
        {"file:///home/a%20b/", "/home/a b/", "/home/a b/"},
        {"file:///m%C3%BCsik/x%25y", "/m\xC3\xBCsik/x%y", "/m\xC3\xBCsik/x%y"},
        {"file://localhost/etc/x", "/etc/x", "/etc/x"},
        {"dir/a.txt", "dir/a.txt", "dir/a.txt"},
        {"", "", ""},
        {"file://server/share/a.txt", "<null>", "file://server/share/a.txt"},
        {"http://example.org/a", "<null>", "http://example.org/a"},
        // An escaped NUL would either cut the path short or name a different file.
        {"file:///tmp/a%00b", "<null>", "file:///tmp/a%00b"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(show(pathes()->uriToPath(*uri(c.uri), false)), c.strict) << c.uri;
        EXPECT_EQ(show(pathes()->uriToPath(*uri(c.uri), true)), c.lenient) << c.uri;
    }
}

TEST(CPathes, PathToUriMakesFileUrisOfAbsolutePathsAndRelativeUrisOfTheRest) {
    struct Case {
        const char* path;
        const char* text;
        bool relative;
    } cases[] = {
        {"/home/a b/c.txt", "file:///home/a%20b/c.txt", false},
        {"/", "file:///", false},
        {"/media/cd/", "file:///media/cd/", false},
        {"//srv/x", "file:///srv/x", false},
        {"dir/a.txt", "dir/a.txt", true},
        // Backslashes and drive letters are ordinary characters of a POSIX name.
        {"C:\\dir\\a.txt", "C%3A%5Cdir%5Ca.txt", true},
    };
    for (const Case& c : cases) {
        const P<IURI> made = pathes()->pathToURI(fromUTF8(c.path));
        EXPECT_EQ(show(made->toString()), c.text) << c.path;
        EXPECT_EQ(made->isRelative(), c.relative) << c.path;
        EXPECT_FALSE(made->hasScheme() && c.relative) << c.path;
    }
}

TEST(CPathes, PathsSurviveTheRoundTripThroughTheirUriText) {
    const char* paths[] = {"/tmp/a#b?c d%20e:f;g", "/tmp/\xC3\xBC\xE2\x82\xAC/", "../up/one",
                           "a:b/c", "rel/with space/"};
    for (const char* path : paths) {
        const P<IURI> reparsed = uri(show(pathes()->pathToURI(fromUTF8(path))->toString()));
        EXPECT_EQ(show(pathes()->uriToPath(*reparsed, false)), path);
    }
}

TEST(CPathes, RelativePathsAreThoseWithoutLeadingSlash) {
    EXPECT_FALSE(pathes()->isRelativePath(fromUTF8("/etc")));
    EXPECT_TRUE(pathes()->isRelativePath(fromUTF8("etc/x")));
    EXPECT_TRUE(pathes()->isRelativePath(fromUTF8("")));
    EXPECT_TRUE(pathes()->isRelativePath(fromUTF8("C:\\x")));
    EXPECT_EQ(show(pathes()->getPathSeparator()), "/");
}

TEST(CPathes, ExistsAnswersForFilesOnly) {
    const std::filesystem::path dir = kiln::test::makeTempDir();
    kiln::test::writeText(dir / "f.txt", "x");
    std::filesystem::create_symlink(dir / "f.txt", dir / "link");
    std::filesystem::create_symlink(dir / "missing", dir / "dangling");
    const auto at = [&](const std::string& name) { return pathes()->pathToURI(fromUTF8((dir / name).string())); };
    EXPECT_TRUE(pathes()->exists(*at("f.txt")));
    EXPECT_TRUE(pathes()->exists(*at("link")));
    EXPECT_FALSE(pathes()->exists(*at("dangling")));
    EXPECT_FALSE(pathes()->exists(*at("missing")));
    EXPECT_FALSE(pathes()->exists(*pathes()->pathToURI(fromUTF8(dir.string()))));
    EXPECT_FALSE(pathes()->exists(*uri("http://localhost" + (dir / "f.txt").string())));
}

TEST(CPathes, CheckFileNameListsEveryForbiddenCharacter) {
    String bad = fromUTF8("");
    EXPECT_FALSE(pathes()->checkFileName(fromUTF8("a<b>c"), bad));
    EXPECT_EQ(show(bad), "<, >");

    bad = fromUTF8("y");
    EXPECT_TRUE(pathes()->checkFileName(fromUTF8("x \x01 ."), bad));
    EXPECT_EQ(show(bad), "y");
    EXPECT_FALSE(pathes()->checkFileName(fromUTF8("x:y/z:"), bad));
    EXPECT_EQ(show(bad), "y, :, /, :");
}

TEST(CPathes, IsInsideComparesFolderPrefixesWithoutQueries) {
    struct Case {
        const char* item;
        const char* folder;
        bool inside;
    } cases[] = {
        {"file:///data/Dir/a.txt?x=1", "file:///data/Dir/", true},
        {"file:///data/Dir/a.txt", "file:///data/Dir/a.txt", true},
        {"file:///data/dirx/a", "file:///data/dir", false},
        {"file:///data/dirx/a", "file:///data/dir/", false},
        // Local names differ by case here.
        {"file:///data/Dir/a.txt", "file:///data/dir/", false},
        // Devices and archives keep the case-blind comparison.
        {"wpd://dev/Music/a.mp3", "wpd://dev/music/", true},
        {"wpd://dev/a", "file:///dev/", false},
        {"a/b", "a/", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pathes()->isInside(*uri(c.item), *uri(c.folder)), c.inside) << c.item << " in " << c.folder;
}

TEST(CPathes, ExpandsAllThreeVariableFormsAndLeavesUnknownOnes) {
    ScopedVariable v("KILN_PATHES_TEST", "/opt/k w");
    const std::string expanded =
        show(pathes()->expandEnvironmentStrings(fromUTF8("$KILN_PATHES_TEST/a:${KILN_PATHES_TEST}b:%KILN_PATHES_TEST%c")));
    EXPECT_EQ(expanded, "/opt/k w/a:/opt/k wb:/opt/k wc");
    const char* unchanged[] = {"$KILN_PATHES_UNSET/x", "${KILN_PATHES_UNSET}", "%KILN_PATHES_UNSET%", "100% $5 ${",
                               "%%", "$"};
    for (const char* text : unchanged)
        EXPECT_EQ(show(pathes()->expandEnvironmentStrings(fromUTF8(text))), text);
}

TEST(CPathes, UnexpandWritesTheLongestBaseFolderBack) {
    const std::string home = kiln::test::currentHome().home().string();
    const std::string config = std::getenv("XDG_CONFIG_HOME");
    EXPECT_EQ(show(pathes()->unexpandEnvironmentStrings(fromUTF8(home + "/x/y"))), "${HOME}/x/y");
    EXPECT_EQ(show(pathes()->unexpandEnvironmentStrings(fromUTF8(home))), "${HOME}");
    EXPECT_EQ(show(pathes()->unexpandEnvironmentStrings(fromUTF8(config + "/kilnworks27/a"))),
              "${XDG_CONFIG_HOME}/kilnworks27/a");
    EXPECT_EQ(show(pathes()->unexpandEnvironmentStrings(fromUTF8(home + "x/y"))), home + "x/y");
    EXPECT_EQ(show(pathes()->unexpandEnvironmentStrings(fromUTF8("/elsewhere"))), "/elsewhere");
    const std::string path = config + "/k/\xC3\xBC";
    EXPECT_EQ(show(pathes()->expandEnvironmentStrings(pathes()->unexpandEnvironmentStrings(fromUTF8(path)))), path);
}

TEST(CPathes, TooLongEnvironmentTextsAreErrors) {
    const std::string big(posix::CPathes::kMaxExpandedLength, 'a');
    ScopedVariable v("KILN_PATHES_BIG", big.c_str());
    EXPECT_THROW(pathes()->expandEnvironmentStrings(fromUTF8("$KILN_PATHES_BIG/")), CError);
    EXPECT_THROW(pathes()->unexpandEnvironmentStrings(fromUTF8(big + "b")), CError);
}
