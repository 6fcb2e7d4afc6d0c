// The test helpers themselves: private homes and the checker runner.
#include "testsupport/Fixtures.h"
#include "testsupport/RunTool.h"
#include "testsupport/TempHome.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace kiln::test {

TEST(TempHome, EveryTestGetsPrivateXdgFolders) {
    const std::string root = currentHome().root().string();
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME",
                             "XDG_RUNTIME_DIR"}) {
        const char* value = std::getenv(name);
        ASSERT_NE(value, nullptr) << name;
        EXPECT_EQ(std::string(value).rfind(root, 0), 0u) << name << "=" << value;
        EXPECT_TRUE(std::filesystem::is_directory(value)) << name;
    }
}

TEST(RunTool, CapturesOutputErrorAndExitCode) {
    ToolResult r = runTool({"sh", "-c", "cat; echo oops >&2; exit 3"}, std::string("hello"));
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_EQ(r.out, "hello");
    EXPECT_EQ(r.err, "oops\n");
}

TEST(RunTool, PassesLargeInputWithoutDeadlock) {
    std::string big(4 << 20, 'x');
    ToolResult r = runTool({"wc", "-c"}, big);
    ASSERT_TRUE(r.ok()) << r.err;
    EXPECT_EQ(std::stoul(r.out), big.size());
}

TEST(RunTool, MissingProgramNamesWhatToDo) {
    try {
        runTool({"kiln-no-such-program"});
        FAIL() << "a missing program must throw";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("tools/debian-packages.txt"), std::string::npos) << e.what();
    }
    EXPECT_NE(missingToolAdvice("xxd").find("apt-get install xxd"), std::string::npos);
    EXPECT_NE(missingToolAdvice("osirrox").find("apt-get install xorriso"), std::string::npos);
}

TEST(RunTool, PackageOfToolReadsTheProgramsLists) {
    const std::string list =
        "# comment line with programs: nothing\n"
        "jq\n"
        "xorriso            # programs: xorriso, osirrox; check images\n"
        "flac  # programs: flac, metaflac: decode\n"
        "libfoo-dev         # libfoo: the programs: of nobody\n"
        "vorbis-tools # programs: ogginfo,oggdec\n";
    const struct { const char* program; const char* package; } cases[] = {
        {"jq", "jq"},           {"xorriso", "xorriso"},      {"osirrox", "xorriso"},
        {"metaflac", "flac"},   {"oggdec", "vorbis-tools"},  {"decode", ""},
        {"check", ""},          {"nothing", ""},             {"libfoo", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(packageOfTool(list, c.program), c.package) << c.program;
}

// Every checker a test starts by name must be declared, or a fresh machine misses it.
TEST(RunTool, EveryProgramTheTestsCallIsDeclared) {
    std::ifstream listFile(std::string(KILN_SOURCE_DIR) + "/tools/debian-packages.txt");
    std::stringstream list;
    list << listFile.rdbuf();
    std::set<std::string> undeclared;
    int calls = 0;
    std::vector<std::filesystem::path> sources;
    for (const auto& top : std::filesystem::directory_iterator(KILN_SOURCE_DIR)) {
        const std::string name = top.path().filename().string();
        if (!top.is_directory() || name.rfind("build", 0) == 0 || name.rfind(".", 0) == 0)
            continue;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(top.path())) {
            const std::string ext = entry.path().extension().string();
            if (entry.is_regular_file() && (ext == ".cpp" || ext == ".h") &&
                entry.path().string().find("/tests/") != std::string::npos)
                sources.push_back(entry.path());
        }
    }
    for (const std::filesystem::path& path : sources) {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        const std::string source = text.str();
        for (const std::string callee : {"runTool(", "findTool(", "KILN_REQUIRE_TOOL(", "QUZO2_REQUIRE_TOOL("}) {
            for (std::size_t at = source.find(callee); at != std::string::npos; at = source.find(callee, at + 1)) {
                std::size_t quote = at + callee.size();
                if (quote < source.size() && source[quote] == '{')
                    ++quote;
                if (quote >= source.size() || source[quote] != '"')
                    continue;
                const std::size_t close = source.find('"', quote + 1);
                const std::string program = source.substr(quote + 1, close - quote - 1);
                if (program.empty() ||
                    program.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_.+-") !=
                        std::string::npos)
                    continue;  // not a program name (this test's own list of callee names)
                ++calls;
                if (program.rfind("kiln", 0) != 0 && packageOfTool(list.str(), program).empty())
                    undeclared.insert(program + " (" + path.filename().string() + ")");
            }
        }
    }
    EXPECT_GT(calls, 10);
    for (const std::string& program : undeclared)
        ADD_FAILURE() << "no package in tools/debian-packages.txt declares " << program;
}

}  // namespace kiln::test
