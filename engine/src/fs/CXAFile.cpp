// Files of a CD-XA volume.
#include "fs/CXAFile.h"

#include "fs/CXAReadStream.h"

namespace fs {

CXAFile::CXAFile(Loose, CISOVolume* volume, std::int32_t block, vexa::IReadStream* stream, std::int32_t xaFlags,
                 std::int32_t fileNumber)
    : CISOFile(Loose{}, volume, block, stream), m_xaFlags(xaFlags), m_fileNumber(fileNumber) {
    wrapContent();
}

CXAFile::CXAFile(Placeholder, CISOVolume* volume, CISODirectory* parent, std::int32_t block, std::uint64_t size,
                 std::int32_t xaFlags, std::int32_t fileNumber)
    : CISOFile(Placeholder{}, volume, parent, block, size), m_xaFlags(xaFlags), m_fileNumber(fileNumber) {}

CXAFile::CXAFile(Copy, CISOVolume* volume, CISODirectory* parent, CXAFile* other)
    : CISOFile(Copy{}, volume, parent, other), m_xaFlags(other->m_xaFlags), m_fileNumber(other->m_fileNumber) {}

CXAFile::CXAFile(FromStream, CISOVolume* volume, CISODirectory* parent, vexa::IReadStream* stream,
                 std::int32_t xaFlags, std::int32_t fileNumber)
    : CISOFile(FromStream{}, volume, parent, stream), m_xaFlags(xaFlags), m_fileNumber(fileNumber) {
    wrapContent();
}

void CXAFile::wrapContent() {
    if (m_sourceStream)
        m_contentStream = vexa::CPtr<vexa::IReadStream>::adopt(
            CXAReadStream::create(m_sourceStream.get(), m_xaFlags, m_fileNumber));
}

bool CXAFile::QueryInterface(vexa::InterfaceId id, void** out) {
    switch (id) {
    case vexa::iid::XAFile:
        *out = static_cast<vexa::IXAFile*>(this);
        AddRef();
        return true;
    case privateid::XAFile:
        *out = this;
        AddRef();
        return true;
    case vexa::iid::UDFNode:
        *out = nullptr;
        return false;
    default:
        return CISOFile::QueryInterface(id, out);
    }
}

}  // namespace fs
