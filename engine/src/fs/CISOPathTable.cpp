// Path tables: one record per directory in directory-number order.
#include "fs/CISOPathTable.h"

#include "fs/CISODirectoryRecordTable.h"
#include "fs/CXAReadStream.h"

#include <cstring>

namespace fs {

using PathTable = CISOVolume::CISOPathTable;

PathTable::CISOPathTable(vexa::IEngineManager* manager, CISODirectoryHierachy* hierarchy, bool littleEndian)
    : m_manager(vexa::CPtr<vexa::IEngineManager>::retain(manager)), m_hierarchy(hierarchy),
      m_littleEndian(littleEndian) {}

bool PathTable::computeSize() {
    std::uint64_t total = 0;
    for (std::int32_t i = 0; i < m_hierarchy->tableCount(); ++i) {
        const CISODirectoryRecordTable* table = m_hierarchy->recordTableAt(i);
        total += static_cast<std::uint64_t>(iso::pathTableRecordLength(table->identifierLength() < 0 ? 0 : table->identifierLength()));
    }
    if (total > 0xFFFFFFFFULL)
        return false;
    m_totalSize = static_cast<std::uint32_t>(total);
    m_table.assign((total + 2047) / 2048 * 2048, 0);
    m_stream = vexa::CPtr<vexa::IReadStream>::adopt(m_manager->createMemoryStream(m_table.data(), m_table.size(), nullptr));
    if (m_stream && m_hierarchy->isXA())
        m_stream = vexa::CPtr<vexa::IReadStream>::adopt(CXAReadStream::create(m_stream.get(), 0x104, 0));
    return m_stream != nullptr;
}

void PathTable::fill() {
    std::size_t at = 0;
    for (std::int32_t i = 0; i < m_hierarchy->tableCount(); ++i) {
        const CISODirectoryRecordTable* table = m_hierarchy->recordTableAt(i);
        const std::int32_t length = table->identifierLength() < 0 ? 0 : table->identifierLength();
        if (at + static_cast<std::size_t>(iso::pathTableRecordLength(length)) > m_table.size())
            return;
        unsigned char* r = m_table.data() + at;
        r[0] = static_cast<unsigned char>(length);
        r[1] = 0;
        const auto extent = static_cast<std::uint32_t>(table->extentBlock());
        // Numbers are 16-bit: beyond 65535 directories they wrap, as the format allows nothing else.
        const CISODirectoryRecordTable* parent = table->parentTable() ? table->parentTable() : table;
        const auto parentNumber = static_cast<std::uint16_t>(parent->directoryNumber());
        if (m_littleEndian) {
            iso::put32LE(r + 2, extent);
            iso::put16LE(r + 6, parentNumber);
        } else {
            iso::put32BE(r + 2, extent);
            iso::put16BE(r + 6, parentNumber);
        }
        std::memcpy(r + 8, table->identifier(), static_cast<std::size_t>(length));
        at += static_cast<std::size_t>(iso::pathTableRecordLength(length));
    }
}

}  // namespace fs
