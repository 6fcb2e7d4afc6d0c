// Files of an ISO volume.
#include "fs/CISOFile.h"
#include "fs/IsoDefinitions.h"

#include "fs/CISODirectory.h"
#include "fs/CISOVolume.h"
#include "fs/IsoRecords.h"

namespace fs {

CISOFile::CISOFile(Loose, CISOVolume* volume, std::int32_t block, vexa::IReadStream* stream)
    : CISONode(volume, nullptr), m_contentStream(vexa::CPtr<vexa::IReadStream>::retain(stream)),
      m_sourceStream(m_contentStream), m_location(block), m_locationFixed(true) {
    m_isFile = true;
}

CISOFile::CISOFile(Placeholder, CISOVolume* volume, CISODirectory* parent, std::int32_t block, std::uint64_t size)
    : CISONode(volume, parent), m_location(block), m_locationFixed(true), m_notCounted(true) {
    m_isFile = true;
    if (volume)
        m_contentStream = vexa::CPtr<vexa::IReadStream>::adopt(volume->engineManager()->createZeroStream(size, volume->context()));
    m_sourceStream = m_contentStream;
    updateRecordSpace();
}

CISOFile::CISOFile(Copy, CISOVolume* volume, CISODirectory* parent, CISOFile* other)
    : CISONode(volume, parent), m_contentStream(other->m_contentStream), m_sourceStream(other->m_sourceStream),
      m_location(other->m_location), m_locationFixed(other->m_locationFixed), m_notCounted(true) {
    m_isFile = true;
    updateRecordSpace();
}

CISOFile::CISOFile(FromStream, CISOVolume* volume, CISODirectory* parent, vexa::IReadStream* stream)
    : CISONode(volume, parent), m_sourceStream(vexa::CPtr<vexa::IReadStream>::retain(stream)) {
    m_isFile = true;
    if (volume) {
        vexa::IEngineManager* manager = volume->engineManager();
        auto zeros = vexa::CPtr<vexa::IReadStream>::adopt(manager->createZeroStream(stream->getSize(), volume->context()));
        const std::int32_t mode = (volume->options() & option::GuardedStreamMode3) ? 3 : 2;
        m_contentStream = vexa::CPtr<vexa::IReadStream>::adopt(
            manager->createGuardedStream(stream, zeros.get(), mode, volume->context()));
    }
    if (!m_contentStream)
        m_contentStream = m_sourceStream;
    updateRecordSpace();
}

CISOFile::CISOFile(ReadBack, CISOVolume* volume, CISODirectory* parent, vexa::IReadStream* source,
                   const unsigned char* record, bool locked, vexa::IReadStream* data)
    : CISONode(volume, parent, source, record, locked), m_contentStream(vexa::CPtr<vexa::IReadStream>::retain(data)),
      m_sourceStream(m_contentStream), m_location(static_cast<std::int32_t>(iso::get32LE(record + iso::rec::Extent))),
      m_locationFixed(true) {
    m_isFile = true;
    updateRecordSpace();
}

bool CISOFile::QueryInterface(vexa::InterfaceId id, void** out) {
    switch (id) {
    case vexa::iid::Interface:
        *out = static_cast<vexa::IInterface*>(static_cast<vexa::IFile*>(this));
        break;
    case vexa::iid::Node:
        *out = static_cast<vexa::INode*>(static_cast<vexa::IFile*>(this));
        break;
    case vexa::iid::File:
        *out = static_cast<vexa::IFile*>(this);
        break;
    case privateid::File:
        *out = this;
        break;
    default:
        return CISONode::QueryInterface(id, out);
    }
    AddRef();
    return true;
}

std::uint64_t CISOFile::getSize() { return m_sourceStream ? m_sourceStream->getSize() : 0; }

void CISOFile::markRemoved() {
    if (m_removed)
        return;
    if (m_volume) {
        if (!m_notCounted)
            m_volume->addToFileData(-static_cast<std::int64_t>(roundUpToBlock(getSize())));
        m_volume->countNodes(-1, 0);
    }
    CISONode::markRemoved();
}

void CISOFile::setLocation(std::int32_t block, bool fixed) {
    m_location = block;
    m_locationFixed = fixed;
}

void CISOFile::replaceWithZeros(std::uint64_t size) {
    if (!m_volume)
        return;
    m_contentStream = vexa::CPtr<vexa::IReadStream>::adopt(
        m_volume->engineManager()->createZeroStream(size, m_volume->context()));
    m_sourceStream = m_contentStream;
}

}  // namespace fs
