// The items of a local folder tree for the archive writer: folders before their contents, names in
// byte order, symbolic links stored as links and never followed.
#pragma once

#include "backupsyncerlib/archive/CArchiveItemBase.h"
#include "backupsyncerlib/archive/IArchiveItemCursor.h"

#include <memory>
#include <string>
#include <vector>

namespace crvarc {

class CFolderItemCursor : public IArchiveItemCursor {
public:
    // Archive paths are relative to `root`; the root itself is not an item.
    explicit CFolderItemCursor(const std::string& root);
    ~CFolderItemCursor() override;

    std::uint32_t getKind() const override { return current().getKind(); }
    const char* getPath() const override { return current().getPath(); }
    std::uint64_t getSize() const override { return current().getSize(); }
    std::uint64_t getCreationTime() const override { return current().getCreationTime(); }
    std::uint64_t getLastWriteTime() const override { return current().getLastWriteTime(); }
    std::uint64_t getLastAccessTime() const override { return current().getLastAccessTime(); }
    const CPropertyList& getProperties() const override { return current().getProperties(); }
    IStream* createStream() override { return current().createStream(); }

    // Files may change while they are archived.
    bool areSizesFinal() override { return false; }
    bool getMaxRecordSizes(std::uint64_t& pathBytes, std::uint64_t& propertyCount, std::uint64_t& propertyBytes) override;
    void* createBookmark() override;
    void gotoBookmark(void* bookmark) override;
    void releaseBookmark(void* bookmark) override;
    void rewind() override { index_ = -1; }
    bool next() override;

    std::size_t getEntryCount() const { return entries_.size(); }
    // Objects that are no file, folder or link, and objects that vanished or could not be examined.
    const std::vector<std::string>& getSkipped() const { return skipped_; }

private:
    struct Entry {
        std::string path;
        std::unique_ptr<CArchiveItemBase> item;
        bool failed = false;
    };

    void scan(const std::string& folder, const std::string& prefix);
    CArchiveItemBase& current() const;
    bool load(Entry& entry);

    std::string root_;
    std::vector<Entry> entries_;
    long index_ = -1;
    std::uint64_t maxPathBytes_ = 0;
    std::uint64_t maxLinkBytes_ = 0;
    std::vector<std::string> skipped_;
};

}  // namespace crvarc
