// Running an independent checker program (isoinfo, xmllint, flac ...) and capturing its output.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kiln::test {

struct ToolResult {
    int exitCode = -1;      // the exit status, or 128 + signal number when killed
    std::string out;        // standard output
    std::string err;        // standard error
    bool ok() const { return exitCode == 0; }
};

// Runs argv[0] (searched on PATH) with the given arguments, never through a shell.
// Standard input is `input` when given, else empty. Throws std::runtime_error when
// the program cannot be started.
ToolResult runTool(const std::vector<std::string>& argv,
                   const std::optional<std::string>& input = std::nullopt,
                   const std::filesystem::path& workDir = {});

// The full path of a program on PATH, or empty.
std::filesystem::path findTool(const std::string& name);

}  // namespace kiln::test

// Fails the current test with a clear message when a checker program is missing:
// the project's set-up installs every checker the tests use.
#define KILN_REQUIRE_TOOL(name)                                                              \
    do {                                                                                     \
        if (::kiln::test::findTool(name).empty())                                            \
            GTEST_FAIL() << "checker program '" << (name)                                   \
                         << "' is not installed; run ./kiln test to install the packages";   \
    } while (0)
