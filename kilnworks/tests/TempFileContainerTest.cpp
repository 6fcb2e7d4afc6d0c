// Temporary files: numbered and unique files, the registry lists of running and finished instances, and
// a clean-up that removes only leftovers of finished instances inside the temporary folder.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FakeApp.h"
#include "klndsk/CTempFileContainer.h"
#include "klndsk/TextConversion.h"
#include "testsupport/Fixtures.h"
#include "testsupport/TempHome.h"
#include "zimra/CGlobalObjFactory.h"
#include "zimra/CURI.h"
#include "zimra/Create.h"
#include "zimra/IValueStoreManager.h"
#include "zimra/StringConversion.h"

extern char** environ;

using namespace klndsk;
namespace fs = std::filesystem;

namespace {

const std::u16string kKey = u"Software\\Corvane\\Corvane Kiln Works 27";

zimra::P<zimra::IValueStore> lists() {
    const zimra::P<zimra::IURI> uri = zimra::create<zimra::CURI>(
        zimra::String("registry"), zimra::String("HKEY_CURRENT_USER/Software/Corvane/Corvane Kiln Works 27/tempFiles"),
        zimra::String(nullptr), zimra::String(nullptr), zimra::String(nullptr), zimra::String(nullptr),
        zimra::String(nullptr));
    return zimra::get<zimra::IValueStoreManager>()->createValueStore(*uri, 3);
}

std::vector<std::string> names(const zimra::P<zimra::IConstEnum>& items) {
    std::vector<std::string> out;
    while (items->hasMoreElements())
        out.push_back(WideToUtf8(CStringFromString(zimra::String(dynamic_cast<const zimra::IString*>(items->nextConst().get())))));
    return out;
}

// The values of one instance's list.
std::vector<std::string> listOf(const std::string& instance) {
    zimra::P<zimra::IValueStore> list = lists()->getSubStore(zimra::fromUTF8(std::string_view(instance)), 1);
    return list ? names(list->getValueNames()) : std::vector<std::string>{};
}

// Writes a list as a finished instance would have left it.
void leaveList(const std::string& instance, const std::vector<std::pair<std::string, std::string>>& values) {
    zimra::P<zimra::IValueStore> list = instance.empty() ? lists() : lists()->getSubStore(zimra::fromUTF8(std::string_view(instance)), 3);
    for (const auto& [name, path] : values)
        list->setString(zimra::fromUTF8(std::string_view(name)), zimra::fromUTF8(std::string_view(path)));
}

void touch(const fs::path& path) { std::ofstream(path) << "x"; }

// The second instance, running until its input closes (or it is killed).
class OtherInstance {
public:
    explicit OtherInstance(const fs::path& folder) {
        int toChild[2];
        int fromChild[2];
        ::pipe(toChild);
        ::pipe(fromChild);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
        posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
        posix_spawn_file_actions_addclose(&actions, toChild[1]);
        posix_spawn_file_actions_addclose(&actions, fromChild[0]);
        const std::string program = std::string(KILN_BINARY_DIR) + "/bin/klndsk_temp_instance";
        const std::string folderText = folder.string();
        char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(folderText.c_str()), nullptr};
        ::posix_spawn(&child, program.c_str(), &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(toChild[0]);
        ::close(fromChild[1]);
        input = toChild[1];
        std::string line;
        FILE* output = ::fdopen(fromChild[0], "r");
        char buffer[4096];
        while (output && std::fgets(buffer, sizeof buffer, output)) {
            line = buffer;
            line.erase(line.find_last_not_of('\n') + 1);
            if (line == "ready")
                break;
            paths.push_back(line);
        }
        if (output)
            std::fclose(output);
    }
    ~OtherInstance() { end(); }
    // Ends normally, as at the program's exit.
    int end() {
        if (input >= 0) {
            ::close(input);
            input = -1;
        }
        return reap();
    }
    // Ends as a crash would.
    void crash() {
        ::kill(child, SIGKILL);
        reap();
        if (input >= 0) {
            ::close(input);
            input = -1;
        }
    }
    std::vector<std::string> paths;

private:
    int reap() {
        if (child <= 0)
            return status;
        int raw = 0;
        ::waitpid(child, &raw, 0);
        child = -1;
        status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
        return status;
    }
    pid_t child = -1;
    int input = -1;
    int status = -1;
};

TEST(CTempFileContainer, NumberedFilesAreOnePerKeyAndRegisteredOnce) {
    const fs::path folder = kiln::test::makeTempDir("kwTempPath");
    zimra::P<CTempFileContainer> container = zimra::create<CTempFileContainer>(kKey);
    container->SetTempFolder(Utf8ToWide(folder.string()));
    const std::u16string first = container->GetTempFileFor(u"cover");
    EXPECT_EQ(WideToUtf8(first), (folder / "0.klttmp").string());
    EXPECT_EQ(container->GetTempFileFor(u"cover"), first);
    EXPECT_EQ(WideToUtf8(container->GetTempFileFor(u"preview")), (folder / "1.klttmp").string());
    EXPECT_FALSE(fs::exists(WideToUtf8(first)));  // the caller makes the file
    EXPECT_EQ(listOf(container->getInstanceId()).size(), 2u);

    touch(folder / "mine.bin");
    EXPECT_TRUE(container->Register(Utf8ToWide((folder / "mine.bin").string())));
    EXPECT_FALSE(container->Register(Utf8ToWide((folder / "mine.bin").string())));
    EXPECT_EQ(listOf(container->getInstanceId()).size(), 3u);
    EXPECT_TRUE(container->IsRegistered(Utf8ToWide((folder / "mine.bin").string())));

    const zimra::String unique = container->CreateUniquePath(u"skin_", u".zip");
    const std::string uniquePath = WideToUtf8(CStringFromString(unique));
    EXPECT_TRUE(fs::is_regular_file(uniquePath));
    EXPECT_EQ(fs::path(uniquePath).filename().string().rfind("skin_", 0), 0u);
    EXPECT_EQ(fs::path(uniquePath).filename().string().size(), 5u + 8u + 4u);
    EXPECT_EQ(WideToUtf8(container->GetRegistered(Utf8ToWide(uniquePath))), uniquePath);

    // The last holder of a handler deletes its file; the list entry waits for a clean-up.
    container->Unregister(Utf8ToWide((folder / "mine.bin").string()));
    EXPECT_FALSE(fs::exists(folder / "mine.bin"));
    EXPECT_EQ(listOf(container->getInstanceId()).size(), 4u);

    // At the end the files go, the entries of files that are gone leave the list with them.
    const std::string instance = container->getInstanceId();
    container = nullptr;
    EXPECT_FALSE(fs::exists(uniquePath));
    EXPECT_TRUE(listOf(instance).empty());
}

TEST(CTempFileContainer, CleanUpRemovesOnlyOldLeftoversInsideTheTemporaryFolder) {
    test::FakeApp app;
    const fs::path root = kiln::test::makeTempDir("cache");
    const fs::path folder = root / "kwTempPath";
    fs::create_directories(folder / "old-folder" / "deep");
    touch(folder / "old-folder" / "deep" / "x");
    touch(folder / "old.bin");
    touch(root / "outside.bin");
    leaveList("12345-DEADBEEF", {{"KWX_TEMP_00000001", (folder / "old.bin").string()},
                                {"KWX_TEMP_00000002", (folder / "gone.bin").string()},
                                {"KWX_TEMP_00000003", ""},
                                {"KWX_TEMP_00000004", (root / "outside.bin").string()},
                                {"KWX_TEMP_00000005", (folder / ".." / "outside.bin").string()},
                                {"KWX_TEMPFOLDER_00000006", (folder / "old-folder").string() + "/"},
                                {"SomethingElse", (folder / "old.bin").string()}});
    leaveList("", {{"KWX_TEMP_0000000A", (folder / "gone-too.bin").string()}, {"Other", "kept"}});

    zimra::P<CTempFileContainer> container = zimra::create<CTempFileContainer>(kKey);
    container->SetTempFolder(Utf8ToWide(folder.string()));
    // Younger than two days: everything stays, only what is gone or empty leaves the list.
    container->CleanUp();
    EXPECT_TRUE(fs::exists(folder / "old.bin"));
    EXPECT_TRUE(fs::exists(folder / "old-folder" / "deep" / "x"));
    EXPECT_EQ(listOf("12345-DEADBEEF"),
              (std::vector<std::string>{"KWX_TEMP_00000001", "KWX_TEMPFOLDER_00000006", "SomethingElse"}));

    container->SetAgeLimit(0);
    container->CleanUp();
    EXPECT_FALSE(fs::exists(folder / "old.bin"));
    EXPECT_FALSE(fs::exists(folder / "old-folder"));
    EXPECT_TRUE(fs::exists(root / "outside.bin"));
    EXPECT_EQ(listOf("12345-DEADBEEF"), std::vector<std::string>{"SomethingElse"});
    EXPECT_EQ(names(lists()->getValueNames()), std::vector<std::string>{"Other"});
    // The entry outside the folder is noted in the session report.
    EXPECT_NE(app.report.ToString().find("outside the temporary folder"), std::string::npos);
}

TEST(CTempFileContainer, TwoInstancesAtOnceKeepEachOthersFiles) {
    const fs::path folder = kiln::test::makeTempDir("kwTempPath");
    OtherInstance other(folder);
    ASSERT_EQ(other.paths.size(), 3u);
    for (const std::string& path : other.paths)
        EXPECT_TRUE(fs::exists(path)) << path;

    zimra::P<CTempFileContainer> mine = zimra::create<CTempFileContainer>(kKey);
    mine->SetTempFolder(Utf8ToWide(folder.string()));
    // The shared folder's numbers are not handed out twice.
    EXPECT_NE(WideToUtf8(mine->GetTempFileFor(u"preview")), other.paths[0]);
    mine->SetAgeLimit(0);
    mine->CleanUp();
    for (const std::string& path : other.paths)
        EXPECT_TRUE(fs::exists(path)) << path;

    // Once the other instance has crashed, its leftovers go at the next clean-up.
    other.crash();
    mine->CleanUp();
    for (const std::string& path : other.paths)
        EXPECT_FALSE(fs::exists(path)) << path;
}

TEST(CTempFileContainer, AnInstanceThatEndsNormallyLeavesOnlyItsFolders) {
    const fs::path folder = kiln::test::makeTempDir("kwTempPath");
    std::vector<std::string> paths;
    {
        OtherInstance other(folder);
        ASSERT_EQ(other.paths.size(), 3u);
        paths = other.paths;
        EXPECT_EQ(other.end(), 0);
    }
    EXPECT_FALSE(fs::exists(paths[0]));
    EXPECT_FALSE(fs::exists(paths[1]));
    EXPECT_TRUE(fs::exists(paths[2]));
    zimra::P<CTempFileContainer> next = zimra::create<CTempFileContainer>(kKey);
    next->SetTempFolder(Utf8ToWide(folder.string()));
    next->SetAgeLimit(0);
    next->CleanUp();
    EXPECT_FALSE(fs::exists(paths[2]));
    EXPECT_TRUE(names(lists()->getSubStoreNames()).size() <= 1u);
}

}  // namespace
