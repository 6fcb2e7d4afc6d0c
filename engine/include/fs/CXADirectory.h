// A directory of a CD-XA volume: its files are CD-XA files.
#pragma once

#include "fs/CISODirectory.h"
#include "vexa/IXADirectory.h"

namespace fs {

class CXADirectory : public CISODirectory, public virtual vexa::IXADirectory {
public:
    CXADirectory(CISOVolume* volume, CISODirectory* parent);

    bool QueryInterface(vexa::InterfaceId id, void** out) override;
    vexa::IFile* addXAFile(vexa::IString* name, vexa::IReadStream* stream, std::int32_t xaFlags,
                           std::int32_t fileNumber) override;
    vexa::IFile* addXAFileAt(vexa::IString* name, std::int32_t block, std::uint64_t size, std::int32_t xaFlags,
                             std::int32_t fileNumber) override;

protected:
    ~CXADirectory() override = default;
    CISODirectory* makeSubdirectory() override;
    vexa::IFile* addFileFromStream(vexa::IString* name, vexa::IReadStream* stream) override;
    CISOFile* makeCopy(vexa::INode* node) override;
};

}  // namespace fs
