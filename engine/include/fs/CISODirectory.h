// A directory of an ISO volume: adds, removes and enumerates nodes, reads back directories of a medium.
#pragma once

#include "fs/CISONode.h"
#include "fs/IsoRecords.h"
#include "vexa/IDirectory.h"

namespace fs {

class CISOFile;

class CISODirectory : public CISONode, public virtual vexa::IDirectory {
public:
    // A new directory; without a parent it is its own parent, the root.
    CISODirectory(CISOVolume* volume, CISODirectory* parent);
    // A directory read back from a record of an existing volume; `source` is the image stream.
    CISODirectory(CISOVolume* volume, CISODirectory* parent, vexa::IReadStream* source, const unsigned char* record,
                  bool locked);

    bool QueryInterface(vexa::InterfaceId id, void** out) override;

    bool populate(std::int32_t flags) override;
    void releaseChildren() override;
    vexa::IEnum* enumerate(std::int32_t kind) override;
    vexa::IFile* addCopy(vexa::INode* node) override;
    vexa::IFile* addFile(vexa::IString* name, vexa::IReadStream* stream) override;
    vexa::IDirectory* addDirectory(vexa::IString* name) override;
    bool removeNode(vexa::INode* node) override;

    std::uint64_t estimateRecordSize() override;
    void markRemoved() override;
    // The content size rounded up to whole blocks.
    virtual std::uint64_t getContentSize();

    // Applies a change of a child's estimate, and the change of the rounded size on to the root.
    void propagateSizeChange(std::int64_t delta);
    bool isRoot() const { return m_parent == this; }
    std::int32_t fileCount() const { return m_fileCount; }
    std::int32_t directoryCount() const { return m_directoryCount; }
    std::int32_t totalCount() const { return m_totalCount; }
    std::uint64_t contentSize() const { return m_contentSize; }
    // Empty slots stand for removed children.
    const std::vector<vexa::CPtr<CISONode>>& children() const { return m_children; }

protected:
    ~CISODirectory() override;
    // Appends a new child, counts it here and in the volume, names it; answers `child`.
    CISONode* adopt(CISONode* child, bool isFile, vexa::IString* name);
    virtual CISODirectory* makeSubdirectory();
    virtual vexa::IFile* addFileFromStream(vexa::IString* name, vexa::IReadStream* stream);
    virtual CISOFile* makeCopy(vexa::INode* node);
    void reportReadFailure(const iso::ReadFailure& failure);

    std::int32_t m_fileCount = 0;
    std::int32_t m_directoryCount = 0;
    std::int32_t m_totalCount = 0;
    std::uint64_t m_contentSize = 0;
    std::vector<vexa::CPtr<CISONode>> m_children;
};

}  // namespace fs
