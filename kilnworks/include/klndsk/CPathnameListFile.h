// A path-list file: UTF-16 text with a byte-order mark, one file or folder path per line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace klndsk {

// Lines are separated by "\n" and trimmed of white space at both ends ("\r" included); empty lines are
// skipped. The first character is always taken as the byte-order mark: FF FE (little-endian) or FE FF
// (big-endian) decides the byte order.
class CPathnameListFile {
public:
    CPathnameListFile() = default;

    // Appends the file's paths; false when it cannot be opened or read whole. An empty file is read whole.
    bool load(const std::u16string& path);
    // The same on bytes already read.
    void loadBytes(const std::string& bytes);
    // Loads the list the program was started with and deletes the file afterwards, but only when it is a
    // plain file inside the temporary folder: any other file named on the command line stays.
    bool loadStartList(const std::u16string& path, const std::u16string& temporaryFolder);

    int32_t getCount() const { return static_cast<int32_t>(paths.size()); }
    // CInvalidArgError for an index outside the list.
    std::u16string getAt(int32_t index) const;

private:
    std::vector<std::u16string> paths;
};

}  // namespace klndsk
