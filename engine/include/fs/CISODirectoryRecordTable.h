// The directory records of one directory: sized at layout, written only when the image is read.
#pragma once

#include "fs/CISODirectoryHierachy.h"

#include <string>

namespace fs {

class CISOVolume::CISODirectoryRecordTable {
public:
    // One child as collected for sorting: its identifier and the parts the order is decided by.
    struct Item {
        CISONode* node = nullptr;
        bool isFile = false;
        std::string identifier;  // as the converter writes it
        std::string name;
        std::string extension;
        std::int32_t version = 0;
    };
    struct Entry {
        CISONode* node;  // counted
        std::int32_t block;
    };

    CISODirectoryRecordTable() = default;
    virtual ~CISODirectoryRecordTable();
    CISODirectoryRecordTable(const CISODirectoryRecordTable&) = delete;
    CISODirectoryRecordTable& operator=(const CISODirectoryRecordTable&) = delete;

    virtual bool build(CISODirectoryHierachy* hierarchy, CISODirectoryRecordTable* parentTable,
                       CISODirectory* directory, std::uint16_t directoryNumber, std::deque<CISODirectory*>& pending);
    virtual void collectChildren(vexa::INameConverter* converter, std::vector<Item>& items, bool directoriesOnly);

    void setIdentifier(const unsigned char* bytes, std::int32_t length);
    void setLocation(std::int32_t block);
    void setChildLocation(CISONode* node, std::int32_t block);
    std::int32_t childLocation(CISONode* node) const;

    vexa::IReadStream* dataStream() const { return m_dataStream.get(); }
    const unsigned char* identifier() const { return m_identifier; }
    std::int32_t identifierLength() const { return m_identifierLength; }
    std::uint32_t dataSize() const { return m_dataSize; }
    std::int32_t extentBlock() const { return m_extentBlock; }
    CISODirectoryRecordTable* parentTable() const { return m_parentTable; }
    std::uint16_t directoryNumber() const { return m_directoryNumber; }
    CISODirectory* directory() const { return m_directory.get(); }

    // Producer and release callback of the deferred data stream.
    static vexa::IReadStream* produceData(void* table);
    static void releaseData(vexa::IReadStream* stream, void* table);

protected:
    // Where each record of the sorted items starts; false when the records overflow `limit`.
    bool layoutRecords(const std::vector<Item>& items, std::vector<std::uint32_t>* offsets, std::uint32_t& size) const;
    vexa::IReadStream* generate();
    std::int32_t systemUseLength() const { return m_xa ? 14 : 0; }

    vexa::CPtr<vexa::IEngineManager> m_manager;
    CISODirectoryHierachy* m_hierarchy = nullptr;
    vexa::CPtr<CISODirectory> m_directory;
    vexa::CPtr<vexa::INameConverterFactory> m_factory;
    CISODirectoryRecordTable* m_parentTable = nullptr;
    std::vector<Entry> m_entries;
    std::int32_t m_timeKind = 0;
    std::uint32_t m_dataSize = 0;
    std::uint16_t m_directoryNumber = 0;
    std::int32_t m_extentBlock = -1;
    unsigned char m_identifier[258] = {};
    std::int32_t m_identifierLength = -1;
    vexa::CPtr<vexa::IReadStream> m_dataStream;
    bool m_xa = false;
};

class CISOVolume::CISOJolietDirectoryRecordTable : public CISOVolume::CISODirectoryRecordTable {
public:
    void collectChildren(vexa::INameConverter* converter, std::vector<Item>& items, bool directoriesOnly) override;
};

}  // namespace fs
