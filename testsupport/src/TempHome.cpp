// Per-test private HOME and XDG folders, so that no test touches the real ones.
#include "testsupport/TempHome.h"

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace kiln::test {

namespace {
const char* const kVariables[] = {"HOME",           "XDG_CONFIG_HOME", "XDG_DATA_HOME",
                                  "XDG_CACHE_HOME", "XDG_STATE_HOME",  "XDG_RUNTIME_DIR",
                                  "TMPDIR"};
const TempHome* gCurrent = nullptr;
int gDirCounter = 0;
}  // namespace

struct TempHome::Saved {
    std::vector<std::pair<std::string, std::optional<std::string>>> values;
};

TempHome::TempHome() : saved_(new Saved) {
    std::string base = std::filesystem::temp_directory_path().string() + "/kiln-test-XXXXXX";
    if (!mkdtemp(base.data()))
        throw std::runtime_error("cannot create a temporary folder for the test");
    root_ = base;
    const std::pair<const char*, const char*> layout[] = {
        {"HOME", "home"},
        {"XDG_CONFIG_HOME", "home/.config"},
        {"XDG_DATA_HOME", "home/.local/share"},
        {"XDG_CACHE_HOME", "home/.cache"},
        {"XDG_STATE_HOME", "home/.local/state"},
        {"XDG_RUNTIME_DIR", "run"},
        {"TMPDIR", "tmp"},
    };
    for (const char* name : kVariables) {
        const char* value = std::getenv(name);
        saved_->values.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
    for (const auto& [name, sub] : layout) {
        std::filesystem::path dir = root_ / sub;
        std::filesystem::create_directories(dir);
        setenv(name, dir.c_str(), 1);
    }
    std::filesystem::permissions(root_ / "run", std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace);
    gCurrent = this;
}

TempHome::~TempHome() {
    for (const auto& [name, value] : saved_->values) {
        if (value)
            setenv(name.c_str(), value->c_str(), 1);
        else
            unsetenv(name.c_str());
    }
    delete saved_;
    std::error_code ignored;
    // Tests may leave read-only folders behind; make them removable first.
    for (auto it = std::filesystem::recursive_directory_iterator(
             root_, std::filesystem::directory_options::skip_permission_denied, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
        if (it->is_directory(ignored) && !it->is_symlink(ignored))
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ignored);
    }
    std::filesystem::remove_all(root_, ignored);
    if (gCurrent == this)
        gCurrent = nullptr;
}

const TempHome& currentHome() {
    if (!gCurrent)
        throw std::logic_error("no private test home is active");
    return *gCurrent;
}

std::filesystem::path makeTempDir(const char* hint) {
    std::filesystem::path dir =
        currentHome().root() / "tmp" / (std::string(hint) + "-" + std::to_string(++gDirCounter));
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace kiln::test
