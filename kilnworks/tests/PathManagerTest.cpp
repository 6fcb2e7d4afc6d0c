// The path manager: folders by module and kind, files appended, missing folders reported, the temporary
// folder moved and cleaned without taking what is in use, the stored folders and the engine's questions.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "FakeApp.h"
#include "klndsk/CPathManager.h"
#include "klndsk/CTempFileContainer.h"
#include "klndsk/TextConversion.h"
#include "testsupport/Fixtures.h"
#include "testsupport/TempHome.h"

using namespace klndsk;
namespace fs = std::filesystem;

namespace {

std::string u8(const std::u16string& text) { return WideToUtf8(text); }
std::u16string w(const std::string& text) { return Utf8ToWide(text); }

struct Installation {
    Installation() {
        program = kiln::test::makeTempDir("program");
        for (const char* sub : {"animations/covereditor", "animations", "lang", "themes/covereditor_musiceffect", "skins"})
            fs::create_directories(program / sub);
        app.programFolder = w(program.string() + "/");
    }
    test::FakeApp app;
    fs::path program;
};

std::string data() { return std::string(std::getenv("XDG_DATA_HOME")) + "/kilnworks27/"; }

TEST(CPathManager, FoldersByModuleAndKind) {
    Installation install;
    CPathManager paths;
    const std::string program = install.program.string() + "/";
    const struct {
        int32_t module;
        int32_t kind;
        std::string path;
    } cases[] = {
        {1, 0, program + "animations/covereditor/"},
        {19, 0, program + "animations/"},
        {0, 3, program + "lang/"},
        {1, 31, program + "themes/covereditor_musiceffect/"},
        {10, 12, data() + "log/report.xml.old"},
        {5, 12, data() + "log/.old"},
        {8, 11, data() + "log/corvane-vexa-log.txt"},
        {0, 46, data() + "log/extended-log_0001.txt"},
        {4, 9, data() + "templates/movieeditor/"},
        {0, 40, data() + "recent_projects/"},
        {0, 41, program},
        {0, 39, program + "skins/default/default/cvnet/"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(u8(paths.GetPath(c.module, c.kind)), c.path) << c.module << ":" << c.kind;
    // Folders made on demand exist now; folders beside the program were all there.
    EXPECT_TRUE(fs::is_directory(data() + "templates/movieeditor"));
    EXPECT_TRUE(install.app.messages.empty());
}

TEST(CPathManager, AMissingInstallationFolderIsReportedAndReturned) {
    Installation install;
    CPathManager paths;
    const std::string expected = install.program.string() + "/data/covereditor/";
    EXPECT_EQ(u8(paths.GetPath(1, 1)), expected);
    ASSERT_EQ(install.app.messages.size(), 1u);
    EXPECT_EQ(install.app.messages[0].second, 16);
    const std::string message = u8(install.app.messages[0].first);
    EXPECT_NE(message.find("A path is missing:\n " + expected), std::string::npos) << message;
    EXPECT_NE(message.find("\n1:1"), std::string::npos) << message;
    EXPECT_NE(install.app.report.ToString().find("Path is missing: 1:1"), std::string::npos);
}

TEST(CPathManager, SkinFoldersComeFromTheSkinManagerWhenItIsReady) {
    Installation install;
    CPathManager paths;
    const std::string program = install.program.string() + "/";
    EXPECT_EQ(u8(paths.GetPath(0, 5)), program + "skins/default/default/images/");
    install.app.skinFolder = u"/skins/blue/";
    install.app.skinImageFolder = u"/skins/blue/images/";
    install.app.skinReady = true;
    EXPECT_EQ(u8(paths.GetPath(0, 4)), "/skins/blue/");
    EXPECT_EQ(u8(paths.GetPath(0, 43)), "/skins/blue/images/vmenu/");
    EXPECT_TRUE(install.app.messages.empty());
}

TEST(CPathManager, TheTemporaryFolderMovesOnlyWhereItCanBeMade) {
    Installation install;
    CPathManager paths;
    paths.Init();
    const std::string first = std::string(std::getenv("XDG_CACHE_HOME")) + "/kilnworks27/kwTempPath/";
    EXPECT_EQ(u8(paths.GetPath(0, 6)), first);
    EXPECT_EQ(u8(paths.CheckTempFolder()), "");

    const fs::path place = kiln::test::makeTempDir("cache");
    paths.SetCachingFolder(w(place.string()));
    EXPECT_EQ(u8(paths.GetPath(0, 6)), place.string() + "/kwTempPath/");
    EXPECT_EQ(u8(install.app.getProfileString(u"General", u"CachingFolderPath", u"")), place.string() + "/");
    // The old folder was empty and went.
    EXPECT_FALSE(fs::exists(first));

    // A place where no folder can be made keeps everything as it was.
    kiln::test::writeText(place / "file", "x");
    paths.SetCachingFolder(w((place / "file").string()));
    EXPECT_EQ(u8(paths.GetPath(0, 6)), place.string() + "/kwTempPath/");
    EXPECT_EQ(u8(install.app.getProfileString(u"General", u"CachingFolderPath", u"")), place.string() + "/");

    // Stored folders default to the user's folders joined with the program's name.
    const std::string home = kiln::test::currentHome().home().string();
    EXPECT_EQ(u8(paths.GetStoredFolder(24)), home + "/Kiln Works 27/");
    paths.SetStoredFolder(27, u"/data/docs");
    EXPECT_EQ(u8(paths.GetStoredFolder(27)), "/data/docs/");
    EXPECT_EQ(u8(paths.GetStoredFolder(3)), "");
}

TEST(CPathManager, CleaningTakesOldEntriesButNothingInUse) {
    Installation install;
    const fs::path place = kiln::test::makeTempDir("cache");
    CPathManager paths;
    paths.SetCachingFolder(w(place.string()));
    const fs::path temp = place / "kwTempPath";
    fs::create_directories(temp / "authoringeditor");
    fs::create_directories(temp / "old-folder" / "x");
    kiln::test::writeText(temp / "old.bin", "x");

    // A running instance's file stays whatever its age.
    zimra::P<CTempFileContainer> running = zimra::create<CTempFileContainer>(install.app.getRegistryKey());
    running->SetTempFolder(w(temp.string()));
    const std::string busy = u8(running->GetTempFileFor(u"busy"));
    kiln::test::writeText(busy, "in use");

    paths.CleanTempFolder();
    EXPECT_TRUE(fs::exists(temp / "old.bin"));  // younger than two days
    paths.SetAgeLimit(0);
    paths.CleanTempFolder();
    EXPECT_FALSE(fs::exists(temp / "old.bin"));
    EXPECT_FALSE(fs::exists(temp / "old-folder"));
    EXPECT_TRUE(fs::exists(temp / "authoringeditor"));
    EXPECT_TRUE(fs::exists(busy));

    // Moving away keeps the old folder while it still holds something.
    const fs::path elsewhere = kiln::test::makeTempDir("elsewhere");
    paths.SetCachingFolder(w(elsewhere.string()));
    EXPECT_TRUE(fs::exists(busy));
    EXPECT_TRUE(fs::exists(temp / "authoringeditor"));
}

TEST(CPathManager, TheEnginesQuestions) {
    Installation install;
    const fs::path place = kiln::test::makeTempDir("cache");
    CPathManager paths;
    paths.SetCachingFolder(w(place.string()));
    const std::u16string folder = paths.GetPath(0, 6);
    std::u16string buffer(folder.size(), u'#');
    EXPECT_EQ(paths.GetTempFolder(static_cast<int32_t>(folder.size()), buffer.data()),
              static_cast<int32_t>(folder.size()) + 1);
    EXPECT_EQ(buffer, std::u16string(folder.size(), u'#'));
    buffer.resize(folder.size() + 1);
    EXPECT_EQ(paths.GetTempFolder(static_cast<int32_t>(buffer.size()), buffer.data()),
              static_cast<int32_t>(folder.size()));
    EXPECT_EQ(buffer.substr(0, folder.size()), folder);

    std::u16string name;
    EXPECT_EQ(paths.GetTempFileName(u"vexa", 0x1A2B, name), 0x1A2Bu);
    EXPECT_EQ(u8(name), u8(folder) + "vex1A2B.TMP");
    EXPECT_FALSE(fs::exists(u8(name)));
    const uint32_t drawn = paths.GetTempFileName(u"kw", 0, name);
    EXPECT_NE(drawn, 0u);
    EXPECT_TRUE(fs::is_regular_file(u8(name)));
    EXPECT_EQ(paths.GetEngineLogPath(), data() + "log/corvane-vexa-log.txt");
}

}  // namespace
