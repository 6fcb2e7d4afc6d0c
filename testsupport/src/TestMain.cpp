// The main() of every module's test binary: each test runs with its own private home.
#include "testsupport/TempHome.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

class PrivateHomeListener : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        home_ = std::make_unique<kiln::test::TempHome>();
    }
    void OnTestEnd(const ::testing::TestInfo&) override { home_.reset(); }

    std::unique_ptr<kiln::test::TempHome> home_;
};

}  // namespace

// GUI test binaries are marked by their tests' environment; without a display they run again under a
// private X server of their own (listing the tests needs none).
void runUnderXvfbWhenNeeded(int argc, char** argv) {
    const char* needs = std::getenv("KILN_NEEDS_DISPLAY");
    const char* display = std::getenv("DISPLAY");
    if (!needs || !*needs || (display && *display))
        return;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--gtest_list_tests") == 0)
            return;
    std::vector<char*> args;
    std::string xvfb = "xvfb-run", automatic = "-a", server = "-s", screen = "-screen 0 1280x1024x24";
    args.push_back(xvfb.data());
    args.push_back(automatic.data());
    args.push_back(server.data());
    args.push_back(screen.data());
    for (int i = 0; i < argc; ++i)
        args.push_back(argv[i]);
    args.push_back(nullptr);
    execvp(args[0], args.data());
    std::fprintf(stderr, "this test needs a display, and xvfb-run could not be started: %s\n", std::strerror(errno));
    std::exit(1);
}

int main(int argc, char** argv) {
    runUnderXvfbWhenNeeded(argc, argv);
    ::testing::InitGoogleMock(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new PrivateHomeListener);
    return RUN_ALL_TESTS();
}
