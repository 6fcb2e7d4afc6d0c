// Known folders from the XDG base and user directories, languages from the locale, the account name and
// the temporary folder.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "testsupport/Fixtures.h"
#include "testsupport/RunTool.h"
#include "testsupport/TempHome.h"
#include "ValueTestText.h"
#include "zimra/Create.h"
#include "zimra/StringConversion.h"
#include "zimra/posix/CKnownFolders.h"
#include "zimra/posix/CSystem.h"

using namespace zimra;
using valuetest::show;
using posix::CKnownFolders;
namespace fs = std::filesystem;

namespace {

std::string show(const P<CURI>& uri) { return uri ? valuetest::show(uri->toString()) : std::string("<null>"); }

// Sets (or, with nullptr, removes) one variable and puts the old value back afterwards.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value) : name(name) {
        if (const char* old = std::getenv(name))
            saved = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedVariable() {
        if (saved)
            setenv(name, saved->c_str(), 1);
        else
            unsetenv(name);
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* name;
    std::optional<std::string> saved;
};

std::string home() { return kiln::test::currentHome().home().string(); }

std::string fileURI(const std::string& folder) { return "file://" + folder + (folder.back() == '/' ? "" : "/"); }

}  // namespace

TEST(CKnownFolders, UserDirsEntriesAreReadAsTheShellWould) {
    const std::string text =
        "# written by xdg-user-dirs-update\n"
        "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"
        "XDG_MUSIC_DIR=\"/srv/m\\\"x\"\n"
        "XDG_VIDEOS_DIR=\"relative/not/allowed\"\n"
        "XDG_PICTURES_DIR=\"$HOME\"\n"
        "XDG_DOCUMENTS_DIR=\"$HOME/Old\"\n"
        "XDG_DOCUMENTS_DIR=\"$HOME/New\"\n"
        "XDG_DOWNLOAD_DIR=\"$HOME/unterminated\n";
    struct Case {
        const char* key;
        const char* expected;
    } cases[] = {
        {"DESKTOP", "/h/Schreibtisch/"}, {"MUSIC", "/srv/m\"x/"},   {"VIDEOS", ""},
        {"PICTURES", "/h/"},             {"DOCUMENTS", "/h/New/"}, {"DOWNLOAD", ""},
        {"TEMPLATES", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CKnownFolders::parseUserDirs(text, c.key, "/h/"), c.expected) << c.key;
}

TEST(CKnownFolders, KnownFoldersFollowTheUsersConfigurationWithFallbacks) {
    const P<posix::CSystem> system = create<posix::CSystem>();
    EXPECT_EQ(show(system->getDesktopFolder()), fileURI(home() + "/Desktop"));
    EXPECT_EQ(show(system->getKnownFolder(0)), fileURI(home()));

    kiln::test::writeText(fs::path(std::getenv("XDG_CONFIG_HOME")) / "user-dirs.dirs",
                          "XDG_DESKTOP_DIR=\"$HOME/Arbeitsfl\xC3\xA4" "che\"\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n"
                          "XDG_MUSIC_DIR=\"$HOME/Musik\"\n");
    EXPECT_EQ(show(system->getDesktopFolder()), fileURI(home() + "/Arbeitsfl\xC3\xA4" "che"));
    const std::string documents = fileURI(home() + "/Dokumente");
    struct Case {
        int32_t kind;
        std::string expected;
    } cases[] = {
        {0, documents},
        {1, fileURI(home() + "/Musik")},
        {4, documents},
        {5, fileURI(std::string(std::getenv("XDG_CONFIG_HOME")) + "/autostart")},
        {6, documents},
        {9, fileURI(home())},
        {10, documents},
        {11, "file:///"},
        {12, documents},
        {-1, documents},
    };
    for (const Case& c : cases)
        EXPECT_EQ(show(system->getKnownFolder(c.kind)), c.expected) << c.kind;
    EXPECT_EQ(show(system->getKnownFolderItem(11)), documents);
    EXPECT_EQ(show(system->getKnownFolderItem(1)), fileURI(home() + "/Musik"));
    EXPECT_EQ(show(system->getLocalAppDataFolder()), fileURI(std::getenv("XDG_DATA_HOME")));

    ScopedVariable relative("XDG_DATA_HOME", "not/absolute");
    EXPECT_EQ(show(system->getLocalAppDataFolder()), fileURI(home() + "/.local/share"));
}

TEST(CKnownFolders, TempFolderIsThePrivateCacheFolder) {
    const P<posix::CSystem> system = create<posix::CSystem>();
    const std::string cache = std::string(std::getenv("XDG_CACHE_HOME")) + "/kilnworks27";
    EXPECT_EQ(show(system->getTempFolder()), fileURI(cache));
    struct stat info {};
    ASSERT_EQ(::stat(cache.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    // A cache folder that cannot be made sends the temporary files to $TMPDIR.
    kiln::test::writeText(fs::path(std::getenv("XDG_CACHE_HOME")) / "blocker", "");
    ScopedVariable blocked("XDG_CACHE_HOME", (std::string(std::getenv("XDG_CACHE_HOME")) + "/blocker").c_str());
    EXPECT_EQ(show(system->getTempFolder()), fileURI(std::getenv("TMPDIR")));
}

TEST(CKnownFolders, LocaleNamesBecomeLanguageTags) {
    struct Case {
        const char* locale;
        const char* expected;
    } cases[] = {
        {"de_DE.UTF-8", "de-DE"}, {"de_DE.UTF-8@euro", "de-DE"}, {"sr_RS@latin", "sr-Latn-RS"},
        {"fr", "fr"},             {"pt_br", "pt-BR"},            {"C", ""},
        {"POSIX", ""},            {"C.UTF-8", ""},               {"", ""},
        {"../../etc", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CKnownFolders::languageOfLocale(c.locale), c.expected) << c.locale;
}

TEST(CKnownFolders, UserLanguageTakesTheFirstSetLocaleVariable) {
    const P<posix::CSystem> system = create<posix::CSystem>();
    ScopedVariable all("LC_ALL", nullptr);
    ScopedVariable messages("LC_MESSAGES", "nl_BE.UTF-8");
    ScopedVariable lang("LANG", "de_AT.UTF-8");
    EXPECT_EQ(show(system->getUserLanguage()), "nl-BE");
    {
        ScopedVariable overriding("LC_ALL", "ja_JP.eucJP");
        EXPECT_EQ(show(system->getUserLanguage()), "ja-JP");
    }
    ScopedVariable noMessages("LC_MESSAGES", "");
    EXPECT_EQ(show(system->getUserLanguage()), "de-AT");
    ScopedVariable plain("LANG", "C");
    EXPECT_EQ(show(system->getUserLanguage()), "en-US");
    EXPECT_FALSE(show(system->getSystemLanguage()).empty());
}

TEST(CKnownFolders, LocaleConfigurationFilesGiveTheirLang) {
    EXPECT_EQ(CKnownFolders::langOfLocaleConf("#  File generated by update-locale\nLANG=\"de_CH.UTF-8\"\n"),
              "de_CH.UTF-8");
    EXPECT_EQ(CKnownFolders::langOfLocaleConf("export LANG=en_GB.UTF-8\nLANGUAGE=en_GB:en\n"), "en_GB.UTF-8");
    EXPECT_EQ(CKnownFolders::langOfLocaleConf("LANG='fr_FR.UTF-8'\n"), "fr_FR.UTF-8");
    EXPECT_EQ(CKnownFolders::langOfLocaleConf("LC_TIME=de_DE.UTF-8\n"), "");
}

TEST(CKnownFolders, AccountNameAndCurrentFolderComeFromTheSystem) {
    const P<posix::CSystem> system = create<posix::CSystem>();
    KILN_REQUIRE_TOOL("id");
    const kiln::test::ToolResult id = kiln::test::runTool({"id", "-un"});
    ASSERT_TRUE(id.ok()) << id.err;
    EXPECT_EQ(show(system->getUserName()) + "\n", id.out);
    EXPECT_EQ(show(system->getCurrentFolder()), fileURI(fs::current_path().string()));
    EXPECT_EQ(show(system->getWindowsFolder()), "file:///");
}
