// Directory record tables: the records of one directory, sized at layout and generated when read.
#include "fs/CISODirectoryRecordTable.h"

#include "fs/CISODirectory.h"
#include "fs/CISOFile.h"
#include "fs/CXAReadStream.h"
#include "vexa/IXADirectory.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace fs {

using Table = CISOVolume::CISODirectoryRecordTable;

namespace {
int compareBytes(const std::string& a, const std::string& b) {
    const int c = std::memcmp(a.data(), b.data(), std::min(a.size(), b.size()));
    if (c != 0)
        return c;
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

std::uint64_t fileSize(CISONode* node) { return static_cast<CISOFile*>(node)->getSize(); }

// A child with the identifier the table's name converter gives it.
Table::Item namedItem(vexa::INameConverter* converter, CISONode* node) {
    Table::Item item;
    item.node = node;
    item.isFile = node->isFileNode();
    const std::int32_t kind = item.isFile ? vexa::namekind::File : vexa::namekind::Directory;
    const auto key = reinterpret_cast<vexa::NameKey>(node);
    const std::int32_t length = converter->getConvertedLength(key, node->name(), kind);
    if (length > 0) {
        item.identifier.resize(static_cast<std::size_t>(length));
        converter->convertName(key, item.identifier.data(), length, node->name(), kind);
    }
    return item;
}
}  // namespace

Table::~CISODirectoryRecordTable() {
    for (auto& entry : m_entries)
        entry.node->Release();
}

void Table::setIdentifier(const unsigned char* bytes, std::int32_t length) {
    length = std::clamp(length, 0, 258);
    std::memcpy(m_identifier, bytes, static_cast<std::size_t>(length));
    m_identifierLength = length;
}

void Table::setLocation(std::int32_t block) {
    m_extentBlock = block;
    if (m_parentTable && m_parentTable != this)
        m_parentTable->setChildLocation(m_directory.get(), block);
}

void Table::setChildLocation(CISONode* node, std::int32_t block) {
    auto it = std::lower_bound(m_entries.begin(), m_entries.end(), node,
                               [](const Entry& e, CISONode* n) { return e.node < n; });
    if (it != m_entries.end() && it->node == node)
        it->block = block;
}

std::int32_t Table::childLocation(CISONode* node) const {
    auto it = std::lower_bound(m_entries.begin(), m_entries.end(), node,
                               [](const Entry& e, CISONode* n) { return e.node < n; });
    return it != m_entries.end() && it->node == node ? it->block : 0;
}

void Table::collectChildren(vexa::INameConverter* converter, std::vector<Item>& items, bool directoriesOnly) {
    items.clear();
    for (const auto& child : m_directory->children()) {
        if (!child || (directoriesOnly && child->isFileNode()))
            continue;
        Item item = namedItem(converter, child.get());
        const char* id = item.identifier.data();
        const auto idLength = static_cast<std::int32_t>(item.identifier.size());
        iso::basePart(id, idLength, &item.name);
        iso::extensionPart(id, idLength, &item.extension);
        std::string version;
        if (iso::versionPart(id, idLength, &version) > 1)
            item.version = std::atoi(version.c_str() + 1);
        items.push_back(std::move(item));
    }
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (int c = compareBytes(a.name, b.name))
            return c < 0;
        if (int c = compareBytes(a.extension, b.extension))
            return c < 0;
        return a.version > b.version;
    });
}

void CISOVolume::CISOJolietDirectoryRecordTable::collectChildren(vexa::INameConverter* converter,
                                                                 std::vector<Item>& items, bool directoriesOnly) {
    items.clear();
    for (const auto& child : m_directory->children()) {
        if (!child || (directoriesOnly && child->isFileNode()))
            continue;
        Item item = namedItem(converter, child.get());
        items.push_back(std::move(item));
    }
    std::stable_sort(items.begin(), items.end(),
                     [](const Item& a, const Item& b) { return compareBytes(a.identifier, b.identifier) < 0; });
}

bool Table::layoutRecords(const std::vector<Item>& items, std::vector<std::uint32_t>* offsets,
                          std::uint32_t& size) const {
    std::uint64_t at = m_xa ? 96 : 68;
    std::uint64_t sectorStart = 0;
    for (const Item& item : items) {
        const auto idLength = static_cast<std::int32_t>(item.identifier.size());
        const std::int32_t length = iso::recordLengthFor(idLength, systemUseLength());
        const std::uint32_t records = item.isFile ? iso::extentCount(fileSize(item.node)) : 1;
        for (std::uint32_t r = 0; r < records; ++r) {
            if (at + static_cast<std::uint64_t>(length) - sectorStart > 2048) {
                // A record never crosses a sector boundary.
                sectorStart += 2048;
                at = sectorStart;
            }
            if (offsets)
                offsets->push_back(static_cast<std::uint32_t>(at));
            at += static_cast<std::uint64_t>(length);
            if (at > 0xFFFFF800ULL)
                return false;  // a directory's own length is a 32-bit number
        }
    }
    size = static_cast<std::uint32_t>(at);
    return true;
}

bool Table::build(CISODirectoryHierachy* hierarchy, CISODirectoryRecordTable* parentTable, CISODirectory* directory,
                  std::uint16_t directoryNumber, std::deque<CISODirectory*>& pending) {
    m_manager = vexa::CPtr<vexa::IEngineManager>::retain(hierarchy->engineManager());
    m_hierarchy = hierarchy;
    m_parentTable = parentTable;
    m_directory = vexa::CPtr<CISODirectory>::retain(directory);
    m_factory = vexa::CPtr<vexa::INameConverterFactory>::retain(hierarchy->converterFactory());
    m_timeKind = hierarchy->timeKind();
    m_directoryNumber = directoryNumber;
    if (auto* xa = vexa::query<vexa::IXADirectory>(directory, vexa::iid::XADirectory)) {
        m_xa = true;
        xa->Release();
    }

    auto converter = vexa::CPtr<vexa::INameConverter>::adopt(m_factory->createNameConverter());
    if (!converter)
        return false;
    std::vector<Item> items;
    collectChildren(converter.get(), items, false);
    std::uint32_t size = 0;
    if (!layoutRecords(items, nullptr, size))
        return false;
    for (auto& entry : m_entries)
        entry.node->Release();
    m_entries.clear();
    m_entries.reserve(items.size());
    for (const Item& item : items) {
        item.node->AddRef();
        m_entries.push_back({item.node, 0});
    }

    collectChildren(converter.get(), items, true);
    for (const Item& item : items) {
        CISODirectoryRecordTable* table = hierarchy->nextRecordTable();
        if (!table)
            return false;  // the tree changed since the tables were counted
        hierarchy->mapDirectory(item.node, table);
        table->setIdentifier(reinterpret_cast<const unsigned char*>(item.identifier.data()),
                             static_cast<std::int32_t>(item.identifier.size()));
        pending.push_back(static_cast<CISODirectory*>(item.node));
    }

    std::sort(m_entries.begin(), m_entries.end(), [](const Entry& a, const Entry& b) { return a.node < b.node; });
    m_dataSize = (size + 2047) / 2048 * 2048;
    const std::uint64_t declared =
        hierarchy->isXA() ? static_cast<std::uint64_t>(m_dataSize / 2048) * CXABaseReadStream::kSectorSize : m_dataSize;
    m_dataStream = vexa::CPtr<vexa::IReadStream>::adopt(
        m_manager->createDeferredStream(&Table::produceData, &Table::releaseData, this, declared, 0, 0));
    return m_dataStream != nullptr;
}

vexa::IReadStream* Table::produceData(void* table) { return static_cast<Table*>(table)->generate(); }

void Table::releaseData(vexa::IReadStream* stream, void*) {
    if (stream)
        stream->Release();
}

vexa::IReadStream* Table::generate() {
    auto converter = vexa::CPtr<vexa::INameConverter>::adopt(m_factory->createNameConverter());
    if (!converter || m_dataSize == 0)
        return nullptr;
    std::vector<Item> items;
    collectChildren(converter.get(), items, false);
    std::vector<std::uint32_t> offsets;
    std::uint32_t size = 0;
    // The tree must not have changed since the layout: the size was promised then.
    if (!layoutRecords(items, &offsets, size) || size > m_dataSize)
        return nullptr;

    auto* buffer = static_cast<unsigned char*>(std::calloc(m_dataSize, 1));
    if (!buffer)
        return nullptr;
    const std::int32_t su = systemUseLength();
    CISODirectory* self = m_directory.get();
    iso::buildDotRecord(buffer, self, 0, m_timeKind, su);
    iso::put32Both(buffer + iso::rec::Extent, static_cast<std::uint32_t>(m_extentBlock));
    iso::put32Both(buffer + iso::rec::DataLength, m_dataSize);
    if (m_xa)
        iso::writeXASystemUse(buffer, self);
    unsigned char* dotdot = buffer + buffer[0];
    const Table* parent = m_parentTable ? m_parentTable : this;
    iso::buildDotRecord(dotdot, parent->m_directory.get(), 1, m_timeKind, su);
    iso::put32Both(dotdot + iso::rec::Extent, static_cast<std::uint32_t>(parent->m_extentBlock));
    iso::put32Both(dotdot + iso::rec::DataLength, parent->m_dataSize);
    if (m_xa)
        iso::writeXASystemUse(dotdot, parent->m_directory.get());

    std::size_t next = 0;
    for (const Item& item : items) {
        const std::int32_t firstBlock = childLocation(item.node);
        if (!item.isFile) {
            unsigned char* r = buffer + offsets[next++];
            iso::buildRecord(r, item.node, converter.get(), m_timeKind, su);
            const Table* child = m_hierarchy->tableOf(item.node);
            iso::put32Both(r + iso::rec::Extent, static_cast<std::uint32_t>(firstBlock));
            iso::put32Both(r + iso::rec::DataLength, child ? child->m_dataSize : 0);
            r[iso::rec::Flags] = iso::rec::FlagDirectory;
            if (m_xa)
                iso::writeXASystemUse(r, item.node);
            continue;
        }
        // Files of 4 GiB and more are described by several records over consecutive extents.
        const std::uint64_t total = fileSize(item.node);
        const std::uint32_t records = iso::extentCount(total);
        std::uint64_t remaining = total;
        std::uint64_t block = static_cast<std::uint32_t>(firstBlock);
        for (std::uint32_t part = 0; part < records; ++part) {
            unsigned char* r = buffer + offsets[next++];
            iso::buildRecord(r, item.node, converter.get(), m_timeKind, su);
            const std::uint64_t length = records == 1 ? total : std::min(remaining, kMaxExtentBytes);
            iso::put32Both(r + iso::rec::Extent, static_cast<std::uint32_t>(block));
            iso::put32Both(r + iso::rec::DataLength, static_cast<std::uint32_t>(length));
            r[iso::rec::Flags] = part + 1 < records ? iso::rec::FlagMultiExtent : 0;
            if (m_xa)
                iso::writeXASystemUse(r, item.node);
            remaining -= length;
            block += length / 2048;
        }
    }

    vexa::IReadStream* stream = m_manager->createOwnedMemoryStream(buffer, m_dataSize, &std::free, nullptr);
    if (!stream) {
        std::free(buffer);
        return nullptr;
    }
    if (m_hierarchy->isXA()) {
        vexa::IReadStream* wrapped = CXAReadStream::create(stream, 0x104, 0);
        stream->Release();
        stream = wrapped;
    }
    return stream;
}

}  // namespace fs
