// Turns one directory tree (ISO 9660 or Joliet) into directory records, path tables and descriptor fields.
#pragma once

#include "fs/CISOVolume.h"

#include <deque>
#include <map>
#include <unordered_map>

namespace fs {

class CISOVolume::CISODirectoryHierachy {
public:
    CISODirectoryHierachy(vexa::IEngineManager* manager, CISOFilesystem* filesystem, CISOVolume* volume,
                          std::int32_t treeKind, vexa::INameConverterFactory* factory, Descriptor* descriptor,
                          std::int32_t timeKind);
    virtual ~CISODirectoryHierachy();
    CISODirectoryHierachy(const CISODirectoryHierachy&) = delete;
    CISODirectoryHierachy& operator=(const CISODirectoryHierachy&) = delete;

    virtual bool createRecordTables();
    virtual void fillVolumeDescriptor();
    virtual CISODirectoryRecordTable* recordTableAt(std::int32_t index);
    virtual CISODirectoryRecordTable* nextRecordTable();
    virtual std::int32_t directoryNumberOf(const CISODirectoryRecordTable* table);

    bool layout();
    bool placeDescriptor(std::int32_t block);
    CISODirectoryRecordTable* tableOf(CISONode* directory) const;
    void mapDirectory(CISONode* directory, CISODirectoryRecordTable* table) { m_directoryMap[directory] = table; }
    void setChildLocation(CISONode* node, std::int32_t block);
    std::int32_t directoryCount() const;
    CISODirectory* directoryAt(std::int32_t index) const;

    bool isXA() const { return m_xa; }
    std::int32_t treeKind() const { return m_treeKind; }
    std::int32_t timeKind() const { return m_timeKind; }
    vexa::IEngineManager* engineManager() const { return m_manager.get(); }
    vexa::INameConverterFactory* converterFactory() const { return m_factory.get(); }
    std::int32_t tableCount() const { return static_cast<std::int32_t>(m_tables.size()); }
    std::uint32_t pathTableSize() const;
    std::int32_t typeLBlock() const { return m_typeLBlock; }
    std::int32_t typeMBlock() const { return m_typeMBlock; }
    // Forgets the volume: what the image reads later needs nothing of it.
    void detachVolume() { m_volume = nullptr; }

protected:
    virtual CISODirectoryRecordTable* makeRecordTable();
    void fillCommonFields(Descriptor& d);

    bool m_xa;
    std::int32_t m_treeKind;
    vexa::CPtr<vexa::IEngineManager> m_manager;
    vexa::CPtr<CISOFilesystem> m_filesystem;
    CISOVolume* m_volume;
    vexa::CPtr<vexa::INameConverterFactory> m_factory;
    Descriptor* m_descriptor;
    std::int32_t m_timeKind;
    std::vector<std::unique_ptr<CISODirectoryRecordTable>> m_tables;
    std::size_t m_cursor = 0;
    std::unique_ptr<CISOPathTable> m_typeM;
    std::int32_t m_typeMBlock = -1;
    std::unique_ptr<CISOPathTable> m_typeL;
    std::int32_t m_typeLBlock = -1;
    std::map<CISONode*, CISODirectoryRecordTable*> m_directoryMap;
    // Each table's directory number, so that numbering a tree takes one look-up per directory.
    std::unordered_map<const CISODirectoryRecordTable*, std::int32_t> m_numbers;
};

class CISOVolume::CISOJolietDirectoryHierachy final : public CISOVolume::CISODirectoryHierachy {
public:
    using CISODirectoryHierachy::CISODirectoryHierachy;
    bool createRecordTables() override;
    void fillVolumeDescriptor() override;

protected:
    CISODirectoryRecordTable* makeRecordTable() override;
};

}  // namespace fs
