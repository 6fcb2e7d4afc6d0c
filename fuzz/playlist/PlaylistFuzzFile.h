// The playlist fuzz targets' file: readers take URIs, so each input is written to one private file.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "zimra/CGlobalObjFactory.h"
#include "zimra/IPathes.h"
#include "zimra/StringConversion.h"

namespace playlistfuzz {

inline const std::string& folder() {
    static const std::string made = [] {
        // Memory-backed when the machine has it: every input is written and read back as a file.
        std::string pattern = std::filesystem::is_directory("/dev/shm") ? "/dev/shm/kiln-playlist-fuzz-XXXXXX"
                                                                          : "/tmp/kiln-playlist-fuzz-XXXXXX";
        if (!::mkdtemp(pattern.data()))
            std::abort();
        return pattern;
    }();
    return made;
}

// The file at folder/name holding the bytes, as a URI.
inline zimra::P<zimra::IURI> fileWith(const std::string& name, const std::uint8_t* data, std::size_t size) {
    const std::string path = folder() + "/" + name;
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                  static_cast<std::streamsize>(size));
    return zimra::get<zimra::IPathes>()->pathToURI(zimra::fromUTF8(path));
}

inline zimra::P<zimra::IURI> target(const std::string& name) {
    return zimra::get<zimra::IPathes>()->pathToURI(zimra::fromUTF8(folder() + "/" + name));
}

}  // namespace playlistfuzz
