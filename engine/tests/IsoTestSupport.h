// Helpers the engine tests share: an engine with a file system, trees on disk, images, listings.
#pragma once

#include "fs/CISOFilesystem.h"
#include "fs/CISONode.h"
#include "fs/CISOVolume.h"
#include "vexa/CPtr.h"
#include "vexa/CVolumeContext.h"
#include "vexa/IDirectory.h"
#include "vexa/IEngineManager.h"

#include <filesystem>
#include <map>
#include <string>
#include <ostream>
#include <vector>

namespace enginetest {

struct Engine {
    vexa::CPtr<vexa::IEngineManager> manager;
    vexa::CPtr<fs::CISOFilesystem> filesystem;
    vexa::CPtr<vexa::CVolumeContext> context;

    explicit Engine(std::uint32_t options);
    // A new empty volume (start block `startBlock`), as its private object.
    vexa::CPtr<fs::CISOVolume> createVolume(std::int32_t startBlock = 0);
    // The volume in an image file, or null.
    vexa::CPtr<fs::CISOVolume> openImage(const std::filesystem::path& image);
    vexa::CPtr<fs::CISOVolume> openStream(vexa::IReadStream* stream);
    vexa::CPtr<vexa::IString> string(const std::string& utf8) const;
};

vexa::CPtr<vexa::IReadStream> memoryStream(vexa::IEngineManager* manager, const std::string& bytes);
std::string toUtf8(vexa::IString* text);
vexa::CPtr<fs::CISONode> nodeOf(vexa::IInterface* node);

// Adds the files and folders under `folder` to `directory`, with their modification times.
void addTree(vexa::IDirectory* directory, const std::filesystem::path& folder, vexa::IEngineManager* manager);
// Writes a file of `size` bytes whose content depends on `seed`.
void writePatternFile(const std::filesystem::path& path, std::size_t size, unsigned seed);

// Builds the volume and writes its image to `image`; fails the current test on error.
void buildImage(fs::CISOVolume* volume, const std::filesystem::path& image);

struct Entry {
    bool isDirectory = false;
    std::uint64_t size = 0;
    std::string content;  // files only
};
// Every node below `directory` (populating it), keyed by path relative to it; stops with a test
// failure when a directory cannot be read.
std::map<std::string, Entry> listVolume(vexa::IDirectory* directory, bool withContent = true);
// The same for a folder on disk.
std::map<std::string, Entry> listFolder(const std::filesystem::path& folder, bool withContent = true);

std::vector<unsigned char> readAll(vexa::IReadStream* stream);

}  // namespace enginetest

namespace enginetest {
inline bool operator==(const Entry& a, const Entry& b) {
    return a.isDirectory == b.isDirectory && a.size == b.size && a.content == b.content;
}
inline std::ostream& operator<<(std::ostream& out, const Entry& e) {
    return out << (e.isDirectory ? "dir" : "file") << " size " << e.size;
}
}  // namespace enginetest
