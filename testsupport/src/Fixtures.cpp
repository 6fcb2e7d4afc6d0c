// Fixture lookup and whole-file helpers for tests.
#include "testsupport/Fixtures.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace kiln::test {

namespace detail {
std::filesystem::path fixtureIn(const char* dataDir, const std::string& relative) {
    std::filesystem::path path = std::filesystem::path(dataDir) / relative;
    if (!std::filesystem::exists(path))
        ADD_FAILURE() << "missing test fixture " << path;
    return path;
}
}  // namespace detail

std::vector<unsigned char> readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot open " + path.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string readText(const std::filesystem::path& path) {
    std::vector<unsigned char> bytes = readFile(path);
    return {bytes.begin(), bytes.end()};
}

void writeFile(const std::filesystem::path& path, const void* data, std::size_t size) {
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

void writeText(const std::filesystem::path& path, const std::string& text) {
    writeFile(path, text.data(), text.size());
}

}  // namespace kiln::test
