// A file of an ISO volume: its content stream (what is placed), its source stream (its data) and its block.
#pragma once

#include "fs/CISONode.h"
#include "vexa/IFile.h"

namespace fs {

class CISOFile : public CISONode, public virtual vexa::IFile {
public:
    struct Loose {};
    struct Placeholder {};
    struct Copy {};
    struct FromStream {};
    struct ReadBack {};

    // No parent; the block is fixed.
    CISOFile(Loose, CISOVolume* volume, std::int32_t block, vexa::IReadStream* stream);
    // `size` zero bytes at a fixed block, not counted in the volume's data.
    CISOFile(Placeholder, CISOVolume* volume, CISODirectory* parent, std::int32_t block, std::uint64_t size);
    // Shares the other file's streams and block; not counted.
    CISOFile(Copy, CISOVolume* volume, CISODirectory* parent, CISOFile* other);
    // The content is the engine's guarded stream over `stream`.
    CISOFile(FromStream, CISOVolume* volume, CISODirectory* parent, vexa::IReadStream* stream);
    // A file of an existing volume: `data` is its data in the image, `record` its (first) record.
    CISOFile(ReadBack, CISOVolume* volume, CISODirectory* parent, vexa::IReadStream* source,
             const unsigned char* record, bool locked, vexa::IReadStream* data);

    bool QueryInterface(vexa::InterfaceId id, void** out) override;
    std::uint64_t getSize() override;
    std::uint64_t getStoredSize() override { return getSize(); }
    vexa::IReadStream* getSourceStream() override { return m_sourceStream.share(); }
    bool isNotCounted() override { return m_notCounted; }

    void markRemoved() override;
    virtual vexa::IReadStream* getContentStream() { return m_contentStream.share(); }
    virtual std::int32_t getLocation() { return m_location; }
    virtual bool isLocationFixed() { return m_locationFixed; }
    virtual void setLocation(std::int32_t block, bool fixed);
    virtual void replaceWithZeros(std::uint64_t size);
    virtual std::int32_t lastQuery() { return -1; }

    vexa::IReadStream* contentStream() const { return m_contentStream.get(); }

protected:
    ~CISOFile() override = default;

    vexa::CPtr<vexa::IReadStream> m_contentStream;
    vexa::CPtr<vexa::IReadStream> m_sourceStream;
    std::int32_t m_location = -1;
    bool m_locationFixed = false;
    bool m_notCounted = false;
};

}  // namespace fs
