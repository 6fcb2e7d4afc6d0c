// The common base of files and directories.
#include "fs/CISONode.h"

#include "fs/CISODirectory.h"
#include "fs/CISOVolume.h"
#include "fs/IsoRecords.h"
#include "vexa/CEngineString.h"

namespace fs {

CISONode::CISONode(CISOVolume* volume, CISODirectory* parent) : m_volume(volume), m_parent(parent) {
    const vexa::EngineTime now = vexa::currentEngineTime();
    m_times[0] = m_times[1] = m_times[2] = now;
    updateRecordSpace();
}

CISONode::CISONode(CISOVolume* volume, CISODirectory* parent, vexa::IInterface* source, const unsigned char* record,
                   bool locked)
    : m_record(record, record + record[iso::rec::Length]), m_source(vexa::CPtr<vexa::IInterface>::retain(source)),
      m_locked(locked), m_volume(volume), m_parent(parent) {
    if (volume)
        m_name = vexa::CPtr<vexa::IString>::adopt(volume->nameFromRecord(record));
    const vexa::EngineTime recorded = iso::recordDateToTime(record + iso::rec::Date);
    m_times[0] = m_times[1] = m_times[2] = recorded;
    updateRecordSpace();
}

CISONode::~CISONode() = default;

bool CISONode::QueryInterface(vexa::InterfaceId id, void** out) {
    if (id == privateid::Node) {
        *out = this;
        AddRef();
        return true;
    }
    if (id == vexa::iid::UDFNode) {
        *out = static_cast<vexa::IUDFNode*>(this);
        AddRef();
        return true;
    }
    if (id == vexa::iid::Interface) {
        *out = static_cast<vexa::IInterface*>(this);
        AddRef();
        return true;
    }
    *out = nullptr;
    return false;
}

vexa::IDirectory* CISONode::getParent() {
    if (!m_parent)
        return nullptr;
    m_parent->AddRef();
    return static_cast<vexa::IDirectory*>(m_parent);
}

vexa::IString* CISONode::getName() {
    if (!m_name) {
        vexa::IEngineManager* manager = m_volume ? m_volume->engineManager() : nullptr;
        m_name = vexa::CPtr<vexa::IString>::adopt(manager ? manager->createString8("", 0)
                                                          : vexa::CEngineString::fromUtf16(u""));
    }
    return m_name.share();
}

vexa::EngineTime* CISONode::getTime(std::int32_t kind, vexa::EngineTime* out) {
    // Only three kinds exist; anything else would read past the times.
    if (!out || kind < 0 || kind > 2)
        return nullptr;
    *out = m_times[kind];
    return out;
}

bool CISONode::setName(vexa::IString* name) {
    m_name = vexa::CPtr<vexa::IString>::retain(name);
    updateRecordSpace();
    return true;
}

bool CISONode::setTime(std::int32_t kind, const vexa::EngineTime* time) {
    if (m_locked || !time || kind < 0 || kind > 2)
        return false;
    m_times[kind] = *time;
    return true;
}

void CISONode::setCompressionId(std::uint8_t id) {
    m_compressionId = id;
    updateRecordSpace();
}

CISOVolume* CISONode::getVolume() {
    if (m_volume)
        m_volume->AddRef();
    return m_volume;
}

std::uint64_t CISONode::estimateRecordSize() {
    if (m_removed)
        return 0;
    const std::uint32_t options = m_volume ? (m_volume->options() & 0xFFFF) : 0;
    return iso::entrySpaceEstimate(m_name ? m_name->length() : 0, options);
}

void CISONode::markRemoved() {
    if (m_removed)
        return;
    m_removed = true;
    updateRecordSpace();
}

void CISONode::updateRecordSpace() {
    const auto estimate = static_cast<std::int64_t>(estimateRecordSize());
    if (m_parent && m_parent != static_cast<CISONode*>(this))
        m_parent->propagateSizeChange(estimate - m_recordSpace);
    m_recordSpace = estimate;
}

}  // namespace fs
