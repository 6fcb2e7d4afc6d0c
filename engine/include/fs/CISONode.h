// The common base of every file and directory of an ISO volume: name, times, its share of the parent's size.
#pragma once

#include "fs/IsoDefinitions.h"
#include "vexa/CInterface_Impl.h"
#include "vexa/CPtr.h"
#include "vexa/IReadStream.h"
#include "vexa/IUDFNode.h"

#include <vector>

namespace fs {

class CISODirectory;
class CISOVolume;

class CISONode : public vexa::CInterface_Impl<vexa::IUDFNode, vexa::iid::UDFNode> {
public:
    // A new node; a null parent makes a node without a parent.
    CISONode(CISOVolume* volume, CISODirectory* parent);
    // A node read from a directory record of an existing volume.
    CISONode(CISOVolume* volume, CISODirectory* parent, vexa::IInterface* source, const unsigned char* record,
             bool locked);

    bool QueryInterface(vexa::InterfaceId id, void** out) override;

    vexa::IDirectory* getParent() override;
    bool isLocked() override { return m_locked; }
    void setLocked(bool locked) override { m_locked = locked; }
    vexa::IString* getName() override;
    std::uint64_t getSize() override { return 0; }
    std::uint64_t getStoredSize() override { return 0; }
    vexa::EngineTime* getTime(std::int32_t kind, vexa::EngineTime* out) override;
    std::intptr_t reservedQuery() override { return 0; }
    bool setName(vexa::IString* name) override;
    bool setTime(std::int32_t kind, const vexa::EngineTime* time) override;
    std::uint8_t getCompressionId() override { return m_compressionId; }
    void setCompressionId(std::uint8_t id) override;

    virtual void setIndex(std::int32_t index) { m_index = index; }
    virtual std::int32_t getIndex() { return m_index; }
    // The volume with a reference added.
    virtual CISOVolume* getVolume();
    virtual std::uint64_t estimateRecordSize();
    virtual void markRemoved();

    // For the library: no references are added.
    CISOVolume* volume() const { return m_volume; }
    CISODirectory* parent() const { return m_parent; }
    vexa::IString* name() const { return m_name.get(); }
    bool isRemoved() const { return m_removed; }
    const std::vector<unsigned char>& record() const { return m_record; }
    const vexa::EngineTime& time(std::int32_t kind) const { return m_times[kind < 0 || kind > 2 ? 0 : kind]; }
    vexa::IInterface* source() const { return m_source.get(); }
    bool isFileNode() const { return m_isFile; }
    // The volume is going away; the node must no longer reach it.
    void detachVolume() { m_volume = nullptr; }

protected:
    ~CISONode() override;
    // Recomputes this node's estimate and hands the change to the parent.
    void updateRecordSpace();

    std::vector<unsigned char> m_record;
    std::int32_t m_index = -1;
    std::uint8_t m_compressionId = 16;
    vexa::CPtr<vexa::IInterface> m_source;
    bool m_locked = false;
    bool m_removed = false;
    CISOVolume* m_volume;
    CISODirectory* m_parent;
    vexa::EngineTime m_times[3];
    vexa::CPtr<vexa::IString> m_name;
    std::int64_t m_recordSpace = 0;
    bool m_isFile = false;
};

}  // namespace fs
