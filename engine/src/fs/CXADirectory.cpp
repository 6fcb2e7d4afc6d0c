// Directories of a CD-XA volume.
#include "fs/CXADirectory.h"
#include "fs/IsoDefinitions.h"

#include "fs/CISOVolume.h"
#include "fs/CXAFile.h"

namespace fs {

CXADirectory::CXADirectory(CISOVolume* volume, CISODirectory* parent) : CISODirectory(volume, parent) {}

bool CXADirectory::QueryInterface(vexa::InterfaceId id, void** out) {
    switch (id) {
    case vexa::iid::XADirectory:
        *out = static_cast<vexa::IXADirectory*>(this);
        AddRef();
        return true;
    case vexa::iid::UDFNode:
        *out = nullptr;
        return false;
    default:
        return CISODirectory::QueryInterface(id, out);
    }
}

CISODirectory* CXADirectory::makeSubdirectory() { return new CXADirectory(m_volume, this); }

vexa::IFile* CXADirectory::addFileFromStream(vexa::IString* name, vexa::IReadStream* stream) {
    return addXAFile(name, stream, xaflag::Data, 0);
}

vexa::IFile* CXADirectory::addXAFile(vexa::IString* name, vexa::IReadStream* stream, std::int32_t xaFlags,
                                     std::int32_t fileNumber) {
    if (!stream)
        return nullptr;
    if (m_volume)
        m_volume->addToFileData(static_cast<std::int64_t>(roundUpToBlock(stream->getSize())));
    auto* file = new CXAFile(CISOFile::FromStream{}, m_volume, this, stream, xaFlags, fileNumber);
    adopt(file, true, name);
    file->AddRef();
    return static_cast<vexa::IFile*>(file);
}

vexa::IFile* CXADirectory::addXAFileAt(vexa::IString* name, std::int32_t block, std::uint64_t size,
                                       std::int32_t xaFlags, std::int32_t fileNumber) {
    auto* file = new CXAFile(CISOFile::Placeholder{}, m_volume, this, block, size, xaFlags, fileNumber);
    adopt(file, true, name);
    file->AddRef();
    return static_cast<vexa::IFile*>(file);
}

CISOFile* CXADirectory::makeCopy(vexa::INode* node) {
    auto* other = vexa::query<CXAFile>(node, privateid::XAFile);
    if (!other)
        return nullptr;
    auto* copy = new CXAFile(CISOFile::Copy{}, m_volume, this, other);
    other->Release();
    return copy;
}

}  // namespace fs
