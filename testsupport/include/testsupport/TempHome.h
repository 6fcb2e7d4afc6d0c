// A private HOME and XDG base folders for the duration of one test.
#pragma once

#include <filesystem>
#include <optional>

namespace kiln::test {

// Points HOME, XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_CACHE_HOME, XDG_STATE_HOME and
// XDG_RUNTIME_DIR at fresh folders under one temporary root, and restores the
// previous values (and removes the root) when destroyed.
class TempHome {
public:
    TempHome();
    ~TempHome();
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path home() const { return root_ / "home"; }

private:
    std::filesystem::path root_;
    struct Saved;
    Saved* saved_;
};

// The TempHome of the running test, set up by the test main for every test.
const TempHome& currentHome();

// A fresh, empty folder inside the current test's private root.
std::filesystem::path makeTempDir(const char* hint = "tmp");

}  // namespace kiln::test
