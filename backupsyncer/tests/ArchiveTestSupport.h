// Shared pieces of the archive tests: items held in memory, writing an archive into part files,
// reading one back with the library, and running the independent Python reader.
#pragma once

#include "backupsyncerlib/archive/CArchiveItemBase.h"
#include "backupsyncerlib/archive/IArchiveItemCursor.h"
#include "backupsyncerlib/archive/IMultiPartStream.h"
#include "testsupport/RunTool.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace crvarc::test {

struct MemoryItem {
    std::uint32_t kind = 1;
    std::string path;
    std::string data;
    std::uint64_t mtime = 0;
    // Data served by the item's stream when it differs from the announced size (a file that changed).
    std::optional<std::string> servedData;
    // Properties besides the test's own ("TestProp").
    std::vector<std::pair<std::string, std::string>> properties = {};
};

// An item cursor over items held in memory, with bookmarks.
class CMemoryItemCursor : public IArchiveItemCursor {
public:
    explicit CMemoryItemCursor(std::vector<MemoryItem> items, bool sizesFinal = true);

    std::uint32_t getKind() const override { return current().kind; }
    const char* getPath() const override { return current().path.c_str(); }
    std::uint64_t getSize() const override { return current().data.size(); }
    std::uint64_t getCreationTime() const override { return current().mtime; }
    std::uint64_t getLastWriteTime() const override { return current().mtime; }
    std::uint64_t getLastAccessTime() const override { return current().mtime; }
    const CPropertyList& getProperties() const override { return properties_.at(static_cast<std::size_t>(index_)); }
    IStream* createStream() override;
    bool areSizesFinal() override { return sizesFinal_; }
    bool getMaxRecordSizes(std::uint64_t& pathBytes, std::uint64_t& propertyCount, std::uint64_t& propertyBytes) override;
    void* createBookmark() override;
    void gotoBookmark(void* bookmark) override;
    void releaseBookmark(void* bookmark) override;
    void rewind() override { index_ = -1; }
    bool next() override;

    int openBookmarks() const { return openBookmarks_; }

private:
    const MemoryItem& current() const;

    std::vector<MemoryItem> items_;
    bool sizesFinal_;
    long index_ = -1;
    std::vector<CPropertyList> properties_;
    int openBookmarks_ = 0;
};

// Deterministic bytes that compress a little.
std::string testBytes(std::size_t size, std::uint32_t seed);

// Pulls every part of the stream into files named prefix.000, prefix.001 ... with the signature first.
std::vector<std::filesystem::path> writeParts(IMultiPartStream& stream, std::uint64_t maxPartLength,
                                              const std::filesystem::path& folder, const std::string& prefix = "backup");

struct ReadItem {
    std::uint32_t kind;
    std::string path;
    std::uint64_t size;
    std::string data;
};

// Reads every item of an archive with the library's sequential reader.
std::vector<ReadItem> readArchive(const std::vector<std::filesystem::path>& parts, const char* password = nullptr);

// Runs the independent reader; fails the test when python3 is missing.
kiln::test::ToolResult runPythonReader(const std::vector<std::string>& arguments);

}  // namespace crvarc::test
