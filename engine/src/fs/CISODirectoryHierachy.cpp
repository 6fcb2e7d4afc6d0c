// Directory hierarchies: numbering, placing and describing one directory tree.
#include "fs/CISODirectoryHierachy.h"

#include "fs/CBlockAllocator.h"

#include "fs/CISODirectory.h"
#include "fs/CISODirectoryRecordTable.h"
#include "fs/CISOFile.h"
#include "fs/CISOFilesystem.h"
#include "fs/CISOPathTable.h"
#include "fs/CXAReadStream.h"

#include <cstring>

namespace fs {

using Hierarchy = CISOVolume::CISODirectoryHierachy;

Hierarchy::CISODirectoryHierachy(vexa::IEngineManager* manager, CISOFilesystem* filesystem, CISOVolume* volume,
                                 std::int32_t treeKind, vexa::INameConverterFactory* factory, Descriptor* descriptor,
                                 std::int32_t timeKind)
    : m_xa(volume->options() & option::CdXa), m_treeKind(treeKind),
      m_manager(vexa::CPtr<vexa::IEngineManager>::retain(manager)),
      m_filesystem(vexa::CPtr<CISOFilesystem>::retain(filesystem)), m_volume(volume),
      m_factory(vexa::CPtr<vexa::INameConverterFactory>::retain(factory)), m_descriptor(descriptor),
      m_timeKind(timeKind) {
    m_typeL = std::make_unique<CISOPathTable>(manager, this, true);
    m_typeM = std::make_unique<CISOPathTable>(manager, this, false);
}

Hierarchy::~CISODirectoryHierachy() = default;

CISOVolume::CISODirectoryRecordTable* Hierarchy::makeRecordTable() { return new CISODirectoryRecordTable; }

bool Hierarchy::createRecordTables() {
    const std::int32_t count = directoryCount();
    m_tables.clear();
    m_numbers.clear();
    m_tables.reserve(static_cast<std::size_t>(count));
    m_numbers.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        m_tables.emplace_back(makeRecordTable());
        m_numbers.emplace(m_tables.back().get(), i + 1);
    }
    m_cursor = 0;
    m_directoryMap.clear();
    return true;
}

CISOVolume::CISODirectoryRecordTable* Hierarchy::recordTableAt(std::int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= m_tables.size())
        return nullptr;
    return m_tables[static_cast<std::size_t>(index)].get();
}

CISOVolume::CISODirectoryRecordTable* Hierarchy::nextRecordTable() {
    if (m_cursor >= m_tables.size())
        return nullptr;
    return m_tables[m_cursor++].get();
}

std::int32_t Hierarchy::directoryNumberOf(const CISODirectoryRecordTable* table) {
    auto it = m_numbers.find(table);
    return it == m_numbers.end() ? 0 : it->second;
}

std::int32_t Hierarchy::directoryCount() const { return m_volume ? m_volume->directoryCount(m_treeKind) : 0; }

CISODirectory* Hierarchy::directoryAt(std::int32_t index) const {
    return m_volume ? m_volume->directoryAt(m_treeKind, index) : nullptr;
}

CISOVolume::CISODirectoryRecordTable* Hierarchy::tableOf(CISONode* directory) const {
    auto it = m_directoryMap.find(directory);
    return it == m_directoryMap.end() ? nullptr : it->second;
}

void Hierarchy::setChildLocation(CISONode* node, std::int32_t block) {
    if (!node->parent())
        return;
    if (CISODirectoryRecordTable* table = tableOf(node->parent()))
        table->setChildLocation(node, block);
}

bool Hierarchy::layout() {
    CISODirectory* root = directoryAt(0);
    CISODirectoryRecordTable* rootTable = nextRecordTable();
    if (!root || !rootTable)
        return false;
    const unsigned char rootIdentifier = 0;
    rootTable->setIdentifier(&rootIdentifier, 1);
    m_directoryMap[root] = rootTable;
    std::deque<CISODirectory*> pending{root};
    const bool udf = m_volume->options() & option::UdfMask;
    while (!pending.empty()) {
        CISODirectory* directory = pending.front();
        pending.pop_front();
        CISODirectoryRecordTable* table = tableOf(directory);
        CISODirectoryRecordTable* parentTable =
            directory == root ? table : tableOf(directory->parent());
        if (!table || !parentTable)
            return false;
        const auto number = static_cast<std::uint16_t>(directoryNumberOf(table));
        if (!table->build(this, parentTable, directory, number, pending))
            return false;
        const std::int32_t block = udf ? m_volume->placeAtOrAfter(table->dataStream(),
                                                                  m_volume->firstDataBlock() + m_volume->startBlock())
                                       : m_volume->placeAnywhere(table->dataStream());
        if (block == -1)
            return false;
        table->setLocation(block);
    }
    if (!m_typeL->computeSize() || !m_typeM->computeSize())
        return false;
    m_typeLBlock = m_volume->placeAnywhere(m_typeL->stream());
    m_typeMBlock = m_volume->placeAnywhere(m_typeM->stream());
    if (m_typeLBlock == -1 || m_typeMBlock == -1)
        return false;
    m_typeL->fill();
    m_typeM->fill();
    return true;
}

bool Hierarchy::placeDescriptor(std::int32_t block) {
    auto stream = vexa::CPtr<vexa::IReadStream>::adopt(
        m_manager->createMemoryStream(m_descriptor->data(), m_descriptor->size(), m_volume->context()));
    if (m_xa)
        stream = vexa::CPtr<vexa::IReadStream>::adopt(CXAReadStream::create(stream.get(), 0x10C, 0));
    return m_volume->placeAt(stream.get(), block, CBlockAllocator::kDescriptor) != -1;
}

std::uint32_t Hierarchy::pathTableSize() const { return m_typeL ? m_typeL->totalSize() : 0; }

namespace {
void fillSpaces(unsigned char* at, std::size_t count) { std::memset(at, ' ', count); }
void fillWideSpaces(unsigned char* at, std::size_t characters) {
    for (std::size_t i = 0; i < characters; ++i) {
        at[2 * i] = 0;
        at[2 * i + 1] = ' ';
    }
}
constexpr char kMaker[] = "CORVANE";
}  // namespace

void Hierarchy::fillCommonFields(Descriptor& d) {
    fillSpaces(&d[8], 32);
    if (m_xa)
        std::memcpy(&d[8], "CD-RTOS CD-BRIDGE", 17);
    fillSpaces(&d[40], 32);
    fillSpaces(&d[190], 128);
    fillSpaces(&d[318], 128);
    fillSpaces(&d[446], 128);
    fillSpaces(&d[574], 128);
    std::memcpy(&d[574], kMaker, sizeof kMaker - 1);
    fillSpaces(&d[702], 37);
    fillSpaces(&d[739], 37);
    fillSpaces(&d[776], 37);

    // The volume space counts every block up to the image's end, earlier sessions included.
    const std::uint64_t sectorSize = m_xa ? kXASectorSize : kBlockSize;
    const std::uint64_t blocks = (m_volume->imageSize() + sectorSize - 1) / sectorSize +
                                 static_cast<std::uint64_t>(m_volume->startBlock());
    iso::put32Both(&d[80], static_cast<std::uint32_t>(blocks));
    iso::put32Both(&d[132], pathTableSize());
    iso::put32LE(&d[140], static_cast<std::uint32_t>(m_typeLBlock));
    iso::put32BE(&d[148], static_cast<std::uint32_t>(m_typeMBlock));

    // Root directory record: no system use, also in a CD-XA tree.
    CISODirectory* root = directoryAt(0);
    unsigned char* r = &d[156];
    iso::buildDotRecord(r, root, 0, vexa::timekind::Created, 0);
    if (CISODirectoryRecordTable* table = tableOf(root)) {
        iso::put32Both(r + iso::rec::Extent, static_cast<std::uint32_t>(table->extentBlock()));
        iso::put32Both(r + iso::rec::DataLength, table->dataSize());
    }
}

void Hierarchy::fillVolumeDescriptor() {
    Descriptor& d = *m_descriptor;
    fillCommonFields(d);
    auto converter = vexa::CPtr<vexa::INameConverter>::adopt(m_factory->createNameConverter());
    auto name = vexa::CPtr<vexa::IString>::adopt(m_volume->volumeName());
    const vexa::NameKey key = reinterpret_cast<vexa::NameKey>(m_volume);
    const std::int32_t length = converter->getConvertedLength(key, name.get(), vexa::namekind::Label);
    if (length > 0 && length <= 32)
        converter->convertName(key, &d[40], length, name.get(), vexa::namekind::Label);
}

// ---- Joliet ----

CISOVolume::CISODirectoryRecordTable* CISOVolume::CISOJolietDirectoryHierachy::makeRecordTable() {
    return new CISOJolietDirectoryRecordTable;
}

bool CISOVolume::CISOJolietDirectoryHierachy::createRecordTables() {
    return CISODirectoryHierachy::createRecordTables();
}

void CISOVolume::CISOJolietDirectoryHierachy::fillVolumeDescriptor() {
    Descriptor& d = *m_descriptor;
    fillCommonFields(d);
    d[88] = 0x25;
    d[89] = 0x2F;
    d[90] = 0x45;
    d[91] = 0;
    fillWideSpaces(&d[40], 16);
    auto converter = vexa::CPtr<vexa::INameConverter>::adopt(m_factory->createNameConverter());
    auto name = vexa::CPtr<vexa::IString>::adopt(m_volume->volumeName());
    const vexa::NameKey key = reinterpret_cast<vexa::NameKey>(m_volume);
    const std::int32_t length = converter->getConvertedLength(key, name.get(), vexa::namekind::Label);
    if (length > 0 && length <= 32)
        converter->convertName(key, &d[40], length, name.get(), vexa::namekind::Label);
    fillWideSpaces(&d[8], 16);
    fillWideSpaces(&d[190], 64);
    fillWideSpaces(&d[318], 64);
    fillWideSpaces(&d[446], 64);
    fillWideSpaces(&d[574], 64);
    char application[128];
    std::memset(application, ' ', sizeof application);
    std::memcpy(application, kMaker, sizeof kMaker - 1);
    iso::widenText(application, 64, &d[574]);
    for (std::size_t at : {702u, 739u, 776u}) {
        fillWideSpaces(&d[at], 18);
        d[at + 36] = ' ';
    }
}

}  // namespace fs
