// The test helpers themselves: private homes and the checker runner.
#include "testsupport/Fixtures.h"
#include "testsupport/RunTool.h"
#include "testsupport/TempHome.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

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

TEST(RunTool, MissingProgramThrows) {
    EXPECT_THROW(runTool({"kiln-no-such-program"}), std::runtime_error);
}

}  // namespace kiln::test
