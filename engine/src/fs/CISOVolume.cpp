// The ISO volume: its lifecycle, options, descriptors, loose files, boot settings and size estimate.
#include "fs/CISOVolume.h"
#include "fs/IsoDefinitions.h"

#include "fs/CBlockAllocator.h"
#include "fs/CISODirectory.h"
#include "fs/CISODirectoryHierachy.h"
#include "fs/CISOFile.h"
#include "fs/CISOFilesystem.h"
#include "fs/CXADirectory.h"
#include "fs/CXAFile.h"
#include "fs/CXAReadStream.h"
#include "CImageHolder.h"
#include "vexa/EngineRoot.h"
#include "vexa/LastError.h"

#include <algorithm>
#include <cstring>
#include <cctype>

namespace fs {

namespace {
// White space of UTF-16 text, independent of the locale.
bool isWideSpace(char16_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

void writeHeader(CISOVolume::Descriptor& d, unsigned char type) {
    d[0] = type;
    std::memcpy(&d[1], "CD001", 5);
    d[6] = 1;
}

// Forgets the volume in every node of a subtree, so that nodes a caller still holds never reach it.
void detachSubtree(CISONode* node);

// An enumerator over the loose files; keeps the volume alive while it walks its list.
class CLooseFileEnum final : public vexa::CInterface_Impl<vexa::IEnum, vexa::iid::Enum> {
public:
    CLooseFileEnum(CISOVolume* volume, std::size_t position)
        : m_volume(vexa::CPtr<CISOVolume>::retain(volume)), m_position(position) {}
    std::int32_t getCount() override { return static_cast<std::int32_t>(m_volume->looseFiles().size()); }
    bool hasNext() override { return m_position < m_volume->looseFiles().size(); }
    void reset() override { m_position = 0; }
    void* next(vexa::InterfaceId id) override {
        if (!hasNext())
            return nullptr;
        void* out = nullptr;
        m_volume->looseFiles()[m_position++]->QueryInterface(id, &out);
        return out;
    }
    vexa::IEnum* clone() override { return new CLooseFileEnum(m_volume.get(), m_position); }

private:
    vexa::CPtr<CISOVolume> m_volume;
    std::size_t m_position;
};
}  // namespace

// ---- construction ----

void CISOVolume::initialise() {
    if (!m_context)
        m_context = vexa::CPtr<vexa::IVolumeContext>::adopt(vexa::defaultVolumeContext());
    m_allocator = std::make_unique<CBlockAllocator>(m_manager.get(), m_context.get());
    m_terminator = std::make_shared<Descriptor>();
    m_terminator->fill(0);
    writeHeader(*m_terminator, 255);
    m_udfRecognition = std::make_shared<std::array<unsigned char, 8192>>();
    prepareUdfRecognition();
}

void CISOVolume::writeVolumeDates(Descriptor& d) {
    for (std::size_t at : {813u, 830u, 864u})
        iso::timeToDescriptorDate(vexa::currentEngineTime(), &d[at]);
    std::memset(&d[847], 0, 17);  // expiration: none
}

void CISOVolume::prepareDescriptors() {
    m_primary = std::make_shared<Descriptor>();
    Descriptor& p = *m_primary;
    p.fill(0);
    writeHeader(p, 1);
    iso::put16Both(&p[120], 1);
    iso::put16Both(&p[124], 1);
    iso::put16Both(&p[128], 2048);
    p[188] = 1;
    writeVolumeDates(p);
    p[881] = 1;
    if (m_options & option::CdXa) {
        std::memcpy(&p[8], "CD-RTOS CD-BRIDGE", 17);
        std::memcpy(&p[1024], "CD-XA001", 9);
    }
    m_joliet = std::make_shared<Descriptor>(p);
    (*m_joliet)[0] = 2;
    writeVolumeDates(*m_joliet);
    m_bootRecord = std::make_shared<Descriptor>();
    m_bootRecord->fill(0);
    writeHeader(*m_bootRecord, 0);
    std::memcpy(&(*m_bootRecord)[7], "EL TORITO SPECIFICATION", 24);
}

void CISOVolume::prepareUdfRecognition() {
    auto& r = *m_udfRecognition;
    r.fill(0);
    const std::uint32_t udf = m_options & option::UdfMask;
    const bool nsr03 = udf && !(udf & (option::Udf102 | option::Udf150));
    const char* ids[3] = {"BEA01", nsr03 ? "NSR03" : "NSR02", "TEA01"};
    for (int i = 0; i < 3; ++i) {
        r[2048 * i] = 0;
        std::memcpy(&r[2048 * i + 1], ids[i], 5);
        r[2048 * i + 6] = 1;
    }
}

CISOVolume::CISOVolume(vexa::IEngineManager* manager, vexa::IVolumeContext* context, CISOFilesystem* filesystem,
                       std::uint32_t options, std::int32_t startBlock)
    : m_options(options), m_manager(vexa::CPtr<vexa::IEngineManager>::retain(manager)),
      m_context(vexa::CPtr<vexa::IVolumeContext>::retain(context)),
      m_filesystem(vexa::CPtr<CISOFilesystem>::retain(filesystem)), m_startBlock(startBlock) {
    initialise();
    prepareDescriptors();
    if (options & option::CdXa)
        m_root = vexa::CPtr<CISODirectory>::adopt(new CXADirectory(this, nullptr));
    else
        m_root = vexa::CPtr<CISODirectory>::adopt(new CISODirectory(this, nullptr));
    m_name = vexa::CPtr<vexa::IString>::adopt(m_manager->createString8("", 0));
}

CISOVolume::CISOVolume(vexa::IEngineManager* manager, vexa::IVolumeContext* context, CISOFilesystem* filesystem,
                       vexa::IReadStream* source, std::size_t primary, std::vector<Descriptor> descriptors,
                       std::vector<Block> pathTable, std::uint32_t options, std::int32_t startBlock)
    : m_options(options), m_manager(vexa::CPtr<vexa::IEngineManager>::retain(manager)),
      m_context(vexa::CPtr<vexa::IVolumeContext>::retain(context)),
      m_filesystem(vexa::CPtr<CISOFilesystem>::retain(filesystem)), m_pathTable(std::move(pathTable)),
      m_startBlock(startBlock) {
    initialise();
    for (auto& d : descriptors)
        m_descriptorList.push_back(std::make_shared<Descriptor>(d));
    m_primary = m_descriptorList.at(primary);
    for (const auto& copy : m_descriptorList) {
        const Descriptor& d = *copy;
        if (std::memcmp(&d[1], "CD001", 5) != 0)
            continue;
        // A Joliet descriptor whose root record is broken is no Joliet tree to read.
        const bool rootUsable = d[156] == 34 && d[156 + iso::rec::IdentifierLength] == 1;
        if (d[88] == 0x25 && d[89] == 0x2F && (d[90] == 0x40 || d[90] == 0x43 || d[90] == 0x45) && copy != m_primary &&
            rootUsable) {
            m_joliet = copy;
            break;
        }
        if (std::memcmp(&d[7], "EL TORITO SPECIFICATION", 24) == 0)
            m_bootRecord = std::make_shared<Descriptor>(d);
    }

    const bool useJoliet = (options & option::Joliet) && m_joliet;
    if (useJoliet) {
        std::u16string name;
        for (int i = 0; i < 16; ++i)
            name.push_back(static_cast<char16_t>(iso::get16BE(&(*m_joliet)[40 + 2 * i])));
        name = name.substr(0, name.find(u'\0'));
        while (!name.empty() && (isWideSpace(name.back()) || name.back() == 0))
            name.pop_back();
        m_name = vexa::CPtr<vexa::IString>::adopt(m_manager->createString16(name.data(), static_cast<std::int32_t>(name.size())));
    } else {
        std::string name(reinterpret_cast<const char*>(&(*m_primary)[40]), 32);
        name = name.substr(0, name.find('\0'));
        while (!name.empty() && (std::isspace(static_cast<unsigned char>(name.back())) || name.back() == 0))
            name.pop_back();
        m_name = vexa::CPtr<vexa::IString>::adopt(m_manager->createString8(name.data(), static_cast<std::int32_t>(name.size())));
    }
    m_image = vexa::CPtr<vexa::IReadStream>::retain(source);
    m_building = false;
    m_sealed = m_opened = true;
    m_imageSize = static_cast<std::uint64_t>(iso::get32LE(&(*m_primary)[80])) * 2048;
    const Descriptor& rootSource = useJoliet ? *m_joliet : *m_primary;
    m_root = vexa::CPtr<CISODirectory>::adopt(new CISODirectory(this, nullptr, source, &rootSource[156], true));
}

namespace {
void detachSubtree(CISONode* node) {
    if (!node)
        return;
    node->detachVolume();
    if (!node->isFileNode()) {
        auto* directory = static_cast<CISODirectory*>(node);
        for (const auto& child : directory->children())
            detachSubtree(child.get());
    }
}
}  // namespace

CISOVolume::~CISOVolume() {
    if (m_parts)
        for (auto& hierarchy : m_parts->hierarchies)
            hierarchy->detachVolume();
    m_parts.reset();
    m_image.reset();
    m_directories.clear();
    detachSubtree(m_root.get());
    detachSubtree(m_udfOnlyRoot.get());
    for (const auto& file : m_looseFiles)
        detachSubtree(file.get());
    m_allocator.reset();
}

// ---- queries ----

bool CISOVolume::QueryInterface(vexa::InterfaceId id, void** out) {
    switch (id) {
    case vexa::iid::Interface:
        *out = static_cast<vexa::IInterface*>(static_cast<vexa::IXAVolume*>(this));
        break;
    case vexa::iid::Volume:
        *out = static_cast<vexa::IVolume*>(static_cast<vexa::IXAVolume*>(this));
        break;
    case vexa::iid::ISOVolume:
        *out = static_cast<vexa::IISOVolume*>(this);
        break;
    case vexa::iid::XAVolume:
        if (!(m_options & option::CdXa)) {
            *out = nullptr;
            return false;
        }
        *out = static_cast<vexa::IXAVolume*>(this);
        break;
    case vexa::iid::UDFVolume:
        if (!(m_options & option::UdfMask)) {
            *out = nullptr;
            return false;
        }
        *out = static_cast<vexa::IUDFVolume*>(this);
        break;
    case privateid::Volume:
        *out = this;
        break;
    default:
        *out = nullptr;
        return false;
    }
    AddRef();
    return true;
}

vexa::IReadStream* CISOVolume::imageStream() { return m_image.share(); }

vexa::IDirectory* CISOVolume::rootDirectory() {
    m_root->AddRef();
    return static_cast<vexa::IDirectory*>(m_root.get());
}

bool CISOVolume::setVolumeName(vexa::IString* name) {
    if (m_sealed)
        return false;
    m_name = vexa::CPtr<vexa::IString>::retain(name);
    return true;
}

bool CISOVolume::attachToSession(vexa::ISession* session) {
    if (m_sealed || m_building || !session || session->hasRecordedData())
        return false;
    m_startBlock = static_cast<std::int32_t>(session->firstSector());
    return true;
}

bool CISOVolume::fitsSession(vexa::ISession* session) {
    return session && static_cast<std::int64_t>(m_startBlock) == session->firstSector();
}

vexa::INameConverterFactory* CISOVolume::nameConverterFactory() {
    CISOFilesystem* fs = m_filesystem.get();
    if ((m_options & option::Joliet) && (m_options & option::JolietRestricted))
        return fs->createJolietRestrictedNameConverterFactory();
    if (m_options & option::Joliet)
        return fs->createJolietNameConverterFactory();
    if (m_options & option::IsoLevel1)
        return fs->createLevel1NameConverterFactory();
    if (m_options & option::IsoLevel2)
        return fs->createLevel2NameConverterFactory();
    if (m_options & option::IsoRomeo)
        return fs->createRomeoNameConverterFactory();
    return fs->createLevel1NameConverterFactory();
}

void CISOVolume::setStartBlock(std::int32_t block) {
    if (!m_sealed && !m_building)
        m_startBlock = block;
}

std::int32_t CISOVolume::directoryCount(std::int32_t treeKind) const {
    if ((treeKind == 0 || treeKind == 1) && m_udfOnlyRoot)
        return 1;
    return static_cast<std::int32_t>(m_directories.size());
}

CISODirectory* CISOVolume::directoryAt(std::int32_t treeKind, std::int32_t index) const {
    if ((treeKind == 0 || treeKind == 1) && m_udfOnlyRoot)
        return m_udfOnlyRoot.get();
    if (index < 0 || static_cast<std::size_t>(index) >= m_directories.size())
        return nullptr;
    return m_directories[static_cast<std::size_t>(index)].get();
}

// ---- messages ----

vexa::IMessageParameters* CISOVolume::createParameters() {
    return m_context ? m_context->createParameters() : nullptr;
}

void CISOVolume::report(std::int32_t code, vexa::IMessageParameters* parameters, std::int32_t category,
                        std::int32_t severity) {
    if (m_context && !m_context->isMuted(code))
        m_context->report(category, severity, code, parameters);
    vexa::setLastError(code, parameters);
}

// ---- placements ----

namespace {
void reportPlacement(CISOVolume* volume, std::int32_t block) {
    auto parameters = vexa::CPtr<vexa::IMessageParameters>::adopt(volume->createParameters());
    if (parameters)
        parameters->set("BLOCK", block, 1);
    volume->report(msgcode::PlacementRefused, parameters.get());
}
}  // namespace

std::int32_t CISOVolume::placeAnywhere(vexa::IReadStream* stream) {
    std::int32_t block = -1;
    if (!m_allocator->placeAnywhere(stream, block, CBlockAllocator::kData)) {
        reportPlacement(this, -1);
        return -1;
    }
    return block;
}

std::int32_t CISOVolume::placeAtOrAfter(vexa::IReadStream* stream, std::int32_t block) {
    std::int32_t at = block;
    if (!m_allocator->placeAtOrAfter(stream, at, CBlockAllocator::kData)) {
        reportPlacement(this, block);
        return -1;
    }
    return at;
}

std::int32_t CISOVolume::placeAt(vexa::IReadStream* stream, std::int32_t block, std::int32_t kind) {
    if (!m_allocator->placeAt(stream, block, kind)) {
        reportPlacement(this, block);
        return -1;
    }
    return block;
}

// ---- loose files ----

void CISOVolume::enterLooseFile(CISOFile* file) {
    const std::int32_t location = file->getLocation();
    m_usedBytes += static_cast<std::int64_t>(roundUpToBlock(file->getSize()));
    auto it = std::upper_bound(m_looseFiles.begin(), m_looseFiles.end(), location,
                               [](std::int32_t at, const vexa::CPtr<CISOFile>& f) { return at < f->getLocation(); });
    m_looseFiles.insert(it, vexa::CPtr<CISOFile>::adopt(file));
}

vexa::IFile* CISOVolume::createLooseFile(vexa::IString* name, std::int32_t block, vexa::IReadStream* stream) {
    if (m_sealed || !stream)
        return nullptr;
    if (m_options & option::CdXa)
        return createLooseXAFile(name, block, stream, xaflag::Data, 0);
    auto* file = new CISOFile(CISOFile::Loose{}, this, block, stream);
    enterLooseFile(file);
    file->setName(name);
    file->AddRef();
    return static_cast<vexa::IFile*>(file);
}

vexa::IFile* CISOVolume::createLooseXAFile(vexa::IString* name, std::int32_t block, vexa::IReadStream* stream,
                                           std::int32_t xaFlags, std::int32_t fileNumber) {
    if (m_sealed || !stream)
        return nullptr;
    auto* file = new CXAFile(CISOFile::Loose{}, this, block, stream, xaFlags, fileNumber);
    enterLooseFile(file);
    file->setName(name);
    file->AddRef();
    return static_cast<vexa::IFile*>(file);
}

vexa::IEnum* CISOVolume::enumerateLooseFiles() { return new CLooseFileEnum(this, 0); }

void CISOVolume::removeLooseFile(vexa::INode* node) {
    auto* file = vexa::query<CISOFile>(node, privateid::File);
    if (!file)
        return;
    auto it = std::find_if(m_looseFiles.begin(), m_looseFiles.end(),
                           [file](const vexa::CPtr<CISOFile>& f) { return f.get() == file; });
    if (it != m_looseFiles.end()) {
        m_usedBytes -= static_cast<std::int64_t>(roundUpToBlock(file->getSize()));
        m_looseFiles.erase(it);
    }
    file->Release();
}

// ---- boot settings ----

bool CISOVolume::setBootEntry(vexa::IBootEntry* entry) {
    if (m_building)
        return false;
    m_bootEntry = vexa::CPtr<vexa::IBootEntry>::retain(entry);
    return true;
}

bool CISOVolume::setBootImage(vexa::IReadStream* image) {
    if (m_building)
        return false;
    m_bootImage = vexa::CPtr<vexa::IReadStream>::retain(image);
    return true;
}

void CISOVolume::markEmptyMedium() {
    (*m_terminator)[7] = 0;
    std::memcpy(&(*m_terminator)[8], "EMPTY MEDIA", 11);
}

// ---- names read from images ----

vexa::IString* CISOVolume::nameFromRecord(const unsigned char* record) {
    const std::int32_t length = record[iso::rec::IdentifierLength];
    const unsigned char* id = record + iso::rec::Identifier;
    // The version goes; so does the dot a name without an extension was given on writing.
    auto strip = [](auto text) {
        using Char = typename decltype(text)::value_type;
        const auto dot = text.rfind(Char('.'));
        const auto semicolon = text.rfind(Char(';'));
        if (dot != decltype(text)::npos) {
            const auto end = semicolon != decltype(text)::npos && semicolon > dot ? semicolon : text.size();
            text = text.substr(0, end);
        } else if (semicolon != decltype(text)::npos) {
            text = text.substr(0, semicolon);
        }
        if (text.size() > 1 && text.back() == Char('.'))
            text.pop_back();
        return text;
    };
    if (hasJolietTree()) {
        std::u16string text;
        for (std::int32_t i = 0; i + 1 < length; i += 2)
            text.push_back(static_cast<char16_t>(iso::get16BE(id + i)));
        text = strip(text);
        return m_manager->createString16(text.data(), static_cast<std::int32_t>(text.size()));
    }
    std::string text(reinterpret_cast<const char*>(id), static_cast<std::size_t>(length));
    text = strip(text);
    return m_manager->createString8(text.data(), static_cast<std::int32_t>(text.size()));
}

// ---- size estimate ----

std::uint64_t CISOVolume::estimateImageSize(std::int32_t extraFiles, std::int32_t extraDirectories) {
    if (m_image)
        return m_image->getSize();
    const std::int64_t files = static_cast<std::int64_t>(m_fileCount) + extraFiles;
    const std::int64_t directories = static_cast<std::int64_t>(m_directoryCount) + extraDirectories;
    const auto entry = static_cast<std::int64_t>(iso::entrySpaceEstimate(255, m_options));
    const auto directory = static_cast<std::int64_t>(iso::directorySpaceEstimate(255, m_options));
    const std::int64_t x = static_cast<std::int64_t>(m_root->getContentSize()) + entry * extraFiles +
                           directory * extraDirectories;
    std::int64_t total = (x + 2047) / 2048 * entry + m_usedBytes + x;
    std::int64_t blocks = extraFiles;
    if (m_options & option::IsoTreeMask)
        blocks += 3 + directories;
    if (m_options & (option::Joliet | option::JolietRestricted))
        blocks += 3 + directories;
    blocks += 1;
    const bool udf = m_options & option::UdfMask;
    if (udf)
        blocks += 4 + m_alignmentUnit + 257 + 2 * directories + files;
    total += blocks * 2048 + 98304;
    if (udf) {
        const std::uint32_t u = m_options & option::UdfMask;
        const bool revision250 = !(u & (option::Udf102 | option::Udf150 | option::Udf200 | option::Udf201));
        if (revision250)
            total += 2 * std::max(m_alignmentUnit, 32) + 4;
        total = std::max<std::int64_t>(total, 524288);
        total += 589824;
    }
    if (m_options & option::DvdVideoLayout)
        total += 2048 * m_dvdLayout.paddingBlockCount();
    if (total < 0)
        total = 0;
    return static_cast<std::uint64_t>((total + 2047) / 2048 * 2048);
}

// ---- lifecycle ----

bool CISOVolume::reset() {
    if (!m_opened) {
        m_image.reset();
        for (const auto& file : m_looseFiles)
            if (!file->isLocationFixed())
                file->setLocation(-1, false);
        for (const auto& directory : m_directories)
            for (const auto& child : directory->children())
                if (child && child->isFileNode()) {
                    auto* file = static_cast<CISOFile*>(child.get());
                    if (!file->isLocationFixed())
                        file->setLocation(-1, false);
                }
        m_directories.clear();
        m_parts.reset();
        m_allocator->clear();
    }
    m_sealed = m_opened;
    m_building = false;
    return true;
}

bool CISOVolume::takeImage(vexa::IReadStream** out) {
    if (m_opened) {
        if (out)
            *out = nullptr;
    } else {
        m_directories.clear();
        if (m_image && out)
            *out = m_image.share();
        m_parts.reset();
        m_image.reset();
    }
    m_sealed = m_opened;
    m_building = false;
    return true;
}

}  // namespace fs
