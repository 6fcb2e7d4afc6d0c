// A file of a CD-XA volume: its data are written as mode 2 sectors with its XA attributes.
#pragma once

#include "fs/CISOFile.h"
#include "vexa/IXAFile.h"

namespace fs {

class CXAFile : public CISOFile, public virtual vexa::IXAFile {
public:
    CXAFile(Loose, CISOVolume* volume, std::int32_t block, vexa::IReadStream* stream, std::int32_t xaFlags,
            std::int32_t fileNumber);
    CXAFile(Placeholder, CISOVolume* volume, CISODirectory* parent, std::int32_t block, std::uint64_t size,
            std::int32_t xaFlags, std::int32_t fileNumber);
    CXAFile(Copy, CISOVolume* volume, CISODirectory* parent, CXAFile* other);
    CXAFile(FromStream, CISOVolume* volume, CISODirectory* parent, vexa::IReadStream* stream, std::int32_t xaFlags,
            std::int32_t fileNumber);

    bool QueryInterface(vexa::InterfaceId id, void** out) override;
    std::int32_t getXAFlags() override { return m_xaFlags; }
    std::int32_t getFileNumber() override { return m_fileNumber; }

protected:
    ~CXAFile() override = default;

private:
    void wrapContent();

    std::int32_t m_xaFlags;
    std::int32_t m_fileNumber;
};

}  // namespace fs
