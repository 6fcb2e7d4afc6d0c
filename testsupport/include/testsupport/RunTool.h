// Running an independent checker program (isoinfo, xmllint, flac ...) and capturing its output.
#pragma once

#include <filesystem>
#include <optional>
#include <set>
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

// What to do about a missing program: the Debian package of tools/debian-packages.txt that
// declares it ("pkg  # programs: a, b ..."), or that no package there declares it.
std::string missingToolAdvice(const std::string& name);

// The mount points findmnt lists (blanks decoded). In a chroot or some containers "/" is not among them.
// Throws std::runtime_error when findmnt is missing or fails.
std::set<std::string> findmntTargets();

// The package that declares `name` in a package list of that form, or empty.
std::string packageOfTool(const std::string& packageList, const std::string& name);

}  // namespace kiln::test

// Fails the current test with a clear message when a checker program is missing:
// the project's set-up installs every checker the tests use.
#define KILN_REQUIRE_TOOL(name)                                                              \
    do {                                                                                     \
        if (::kiln::test::findTool(name).empty())                                            \
            GTEST_FAIL() << ::kiln::test::missingToolAdvice(name);                           \
    } while (0)
