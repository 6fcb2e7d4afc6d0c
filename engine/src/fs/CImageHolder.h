// The built image as a read stream that keeps alive everything the image reads from.
#pragma once

#include "fs/CISODirectoryHierachy.h"
#include "fs/CLayoutRegion.h"
#include "fs/udf/CVolume.h"
#include "vexa/CInterface_Impl.h"

namespace fs {

// What an image reads from besides the streams it was assembled of: the directory hierarchies,
// whose record tables write directory data on demand, the descriptor buffers, and the UDF side's
// block map and builder, whose blocks the UDF structures are read from.
struct CISOVolume::BuildParts {
    std::vector<std::unique_ptr<CISODirectoryHierachy>> hierarchies;
    std::vector<std::shared_ptr<const void>> buffers;
    // The builder goes before the region its nodes point into.
    std::unique_ptr<CLayoutRegion> udfRoot;
    std::unique_ptr<udf::CVolume> udfBuilder;
};

class CISOVolume::CImageHolder final : public vexa::CInterface_Impl<vexa::IReadStream, vexa::iid::ReadStream> {
public:
    CImageHolder(std::shared_ptr<BuildParts> parts, vexa::IReadStream* image)
        : m_parts(std::move(parts)), m_image(vexa::CPtr<vexa::IReadStream>::retain(image)) {}
    ~CImageHolder() override {
        m_image.reset();  // before the tables its directory streams read from
        m_parts.reset();
    }

    bool QueryInterface(vexa::InterfaceId id, void** out) override {
        if (id == vexa::iid::ReadStreamAlias)
            id = vexa::iid::ReadStream;
        return CInterface_Impl::QueryInterface(id, out);
    }
    std::uint32_t read(void* buffer, std::uint32_t length) override { return m_image->read(buffer, length); }
    std::uint32_t read2(void* buffer, std::uint32_t length) override { return m_image->read2(buffer, length); }
    bool isAtEnd() override { return m_image->isAtEnd(); }
    bool hasFailed() override { return m_image->hasFailed(); }
    std::uint64_t getPosition() override { return m_image->getPosition(); }
    std::int64_t reserved1(std::int64_t argument) override { return m_image->reserved1(argument); }
    bool readExact(void* buffer, std::uint32_t length) override { return m_image->readExact(buffer, length); }
    bool skip(std::uint64_t length) override { return m_image->skip(length); }
    std::uint64_t getSize() override { return m_image->getSize(); }
    bool rewind() override { return m_image->rewind(); }
    std::int64_t reserved2(std::int64_t argument) override { return m_image->reserved2(argument); }

private:
    std::shared_ptr<BuildParts> m_parts;
    vexa::CPtr<vexa::IReadStream> m_image;
};

}  // namespace fs
