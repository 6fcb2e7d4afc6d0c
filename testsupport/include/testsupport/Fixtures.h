// Locating a module's test fixtures in its tests/data folder, and small file helpers.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#ifndef KILN_TEST_DATA_DIR
#define KILN_TEST_DATA_DIR ""
#endif

namespace kiln::test {

namespace detail {
std::filesystem::path fixtureIn(const char* dataDir, const std::string& relative);
}

// The path of a fixture in the calling module's tests/data folder. Adds a test
// failure when the file does not exist.
inline std::filesystem::path fixture(const std::string& relative) {
    return detail::fixtureIn(KILN_TEST_DATA_DIR, relative);
}

std::vector<unsigned char> readFile(const std::filesystem::path& path);
std::string readText(const std::filesystem::path& path);
void writeFile(const std::filesystem::path& path, const void* data, std::size_t size);
void writeText(const std::filesystem::path& path, const std::string& text);

}  // namespace kiln::test
