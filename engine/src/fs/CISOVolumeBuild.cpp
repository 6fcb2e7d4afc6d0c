// Building an ISO volume's image: descriptors, El Torito, directories and file data in one stream.
#include "fs/CBlockAllocator.h"
#include "fs/CBootInfoTableChecker.h"
#include "fs/CISODirectory.h"
#include "fs/CISODirectoryHierachy.h"
#include "fs/CISOFile.h"
#include "fs/CISOFilesystem.h"
#include "fs/CISOVolume.h"
#include "fs/CXADirectory.h"
#include "fs/CXAReadStream.h"
#include "CImageHolder.h"
#include "fs/CLayoutRegion.h"
#include "fs/udf/CVolume.h"
#include "vexa/BootCatalog.h"
#include "vexa/DvdFileName.h"
#include "vexa/LastError.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <strings.h>

namespace fs {

namespace {
using Allocator = CISOVolume::CBlockAllocator;

constexpr char kReadmeText[] =
    "This disc only contains an UDF file-system. You need an operating system that supports the UDF file-system "
    "to access the files on this disc.";
static_assert(sizeof kReadmeText == 141);

std::uint64_t blocksOf(vexa::IReadStream* stream) {
    return stream ? (stream->getSize() + 2047) / 2048 : 0;
}

// The order of the files of a VIDEO_TS or AUDIO_TS folder on the disc.
std::int64_t dvdSortKey(const char* name) {
    int kind = 0, title = 0, part = 0;
    if (!vexa::readDvdFileName(name, &kind, &title, &part))
        return 1048576;
    if (title == 0)
        return kind;
    static constexpr int kOffset[3] = {10, 11, 21};
    return static_cast<std::int64_t>(title) * 20 + part + kOffset[kind];
}
}  // namespace

vexa::IReadStream* CISOVolume::wrapXA(vexa::IReadStream* stream, std::int32_t flags) {
    if (!stream || !(m_options & option::CdXa))
        return stream;
    vexa::IReadStream* wrapped = CXAReadStream::create(stream, flags, 0);
    stream->Release();
    return wrapped;
}

vexa::IReadStream* CISOVolume::xaFiller(void* context, std::uint64_t offset, std::uint64_t length, std::int32_t,
                                        vexa::IVolumeContext* volumeContext) {
    auto* volume = static_cast<CISOVolume*>(context);
    vexa::IEngineManager* manager = volume->m_manager.get();
    constexpr std::uint64_t kSector = CXABaseReadStream::kSectorSize;
    std::vector<vexa::CPtr<vexa::IReadStream>> pieces;
    if (offset % kSector != 0) {
        const std::uint64_t rest = std::min(length, kSector - offset % kSector);
        pieces.push_back(vexa::CPtr<vexa::IReadStream>::adopt(manager->createZeroStream(rest, volumeContext)));
        offset += rest;
        length -= rest;
    }
    if (length > kSector) {
        const std::uint64_t sectors = length / kSector;
        auto zeros = vexa::CPtr<vexa::IReadStream>::adopt(manager->createZeroStream(sectors * 2048, volumeContext));
        pieces.push_back(vexa::CPtr<vexa::IReadStream>::adopt(CXAReadStream::create(zeros.get(), 0x108, 0)));
        offset += sectors * kSector;
        length -= sectors * kSector;
    }
    if (length > 0)
        pieces.push_back(vexa::CPtr<vexa::IReadStream>::adopt(manager->createZeroStream(length, volumeContext)));
    if (pieces.size() == 1)
        return pieces.front().detach();
    std::vector<vexa::IReadStream*> raw;
    for (const auto& piece : pieces)
        raw.push_back(piece.get());
    return manager->createConcatStream(raw.data(), static_cast<std::uint32_t>(raw.size()), volumeContext);
}

bool CISOVolume::isCancelled() { return m_context && m_context->isCancelled(vexa::msg::ProgressImageBuild); }

void CISOVolume::setProgress(double percent) {
    m_progress = std::min(percent, 100.0);
    if (m_context)
        m_context->setProgress(vexa::msg::ProgressImageBuild, static_cast<std::int32_t>(m_progress));
}

void CISOVolume::addProgress(double amount) { setProgress(m_progress + amount); }

void CISOVolume::makeDescriptorsPrivate() {
    // An image taken earlier may still read these buffers; it keeps the old ones.
    auto own = [](auto& buffer) {
        using T = typename std::decay_t<decltype(buffer)>::element_type;
        if (buffer && buffer.use_count() > 1)
            buffer = std::make_shared<T>(*buffer);
    };
    own(m_primary);
    own(m_joliet);
    own(m_bootRecord);
    own(m_terminator);
    own(m_udfRecognition);
}

void CISOVolume::collectDirectories() {
    m_directories.clear();
    std::deque<vexa::CPtr<CISODirectory>> queue{m_root};
    while (!queue.empty()) {
        vexa::CPtr<CISODirectory> directory = std::move(queue.front());
        queue.pop_front();
        m_directories.push_back(directory);
        if (!directory->populate(vexa::dirkind::All))
            return;
        for (const auto& child : directory->children())
            if (child && !child->isFileNode())
                queue.push_back(vexa::CPtr<CISODirectory>::retain(static_cast<CISODirectory*>(child.get())));
    }
}

void CISOVolume::buildUdfOnlyReadmeTree() {
    m_udfOnlyRoot.reset();
    if (m_options & option::CdXa)
        m_udfOnlyRoot = vexa::CPtr<CISODirectory>::adopt(new CXADirectory(this, nullptr));
    else
        m_udfOnlyRoot = vexa::CPtr<CISODirectory>::adopt(new CISODirectory(this, nullptr));
    auto* text = static_cast<char*>(std::calloc(sizeof kReadmeText, 1));
    if (!text)
        return;
    std::memcpy(text, kReadmeText, sizeof kReadmeText);
    auto stream = vexa::CPtr<vexa::IReadStream>::adopt(
        m_manager->createOwnedMemoryStream(text, sizeof kReadmeText, &std::free, m_context.get()));
    auto name = vexa::CPtr<vexa::IString>::adopt(m_manager->createString8("README.TXT", -1));
    auto file = vexa::CPtr<vexa::IFile>::adopt(m_udfOnlyRoot->addFile(name.get(), stream.get()));
}

bool CISOVolume::placeSystemAreaAndDescriptors() {
    auto system = vexa::CPtr<vexa::IReadStream>::adopt(wrapXA(m_manager->createZeroStream(32768, m_context.get()), 0x108));
    if (!m_allocator->placeAt(system.get(), m_startBlock, Allocator::kReserved))
        return false;
    std::int32_t p = m_startBlock + 16;
    std::int32_t bootBlock = -1;
    auto& hierarchies = m_parts->hierarchies;
    for (std::size_t i = 0; i < hierarchies.size(); ++i) {
        if (isBootable() && i == 1)
            bootBlock = p++;
        if (!hierarchies[i]->placeDescriptor(p))
            return false;
        ++p;
    }
    if (isBootable() && bootBlock == -1)
        bootBlock = p++;
    if (isBootable()) {
        auto record = vexa::CPtr<vexa::IReadStream>::adopt(
            wrapXA(m_manager->createMemoryStream(m_bootRecord->data(), 2048, m_context.get()), 0x10C));
        if (placeAt(record.get(), bootBlock, Allocator::kDescriptor) == -1)
            return false;
    }
    if (!hierarchies.empty()) {
        auto terminator = vexa::CPtr<vexa::IReadStream>::adopt(
            wrapXA(m_manager->createMemoryStream(m_terminator->data(), 2048, m_context.get()), 0x104));
        if (placeAt(terminator.get(), p, Allocator::kDescriptor) == -1)
            return false;
        ++p;
    }
    if (m_options & option::UdfMask)
        return placeUdfRecognitionSequence(p);
    return true;
}

bool CISOVolume::placeLooseFiles() {
    for (const auto& file : m_looseFiles) {
        vexa::IReadStream* content = file->contentStream();
        const std::int32_t location = file->getLocation();
        if (location == -1) {
            std::int32_t block = -1;
            if (!m_allocator->placeAnywhere(content, block, Allocator::kData))
                return false;
        } else if (!m_allocator->placeAt(content, location, Allocator::kData)) {
            return false;
        }
    }
    return true;
}

bool CISOVolume::placeBootImage() {
    if (!m_bootImage || !m_bootImage->rewind())
        return false;
    CBootInfoTableChecker checker(m_context.get());
    const std::int32_t flags = (m_options & option::PatchBootTableUnchecked)
                                   ? CBootInfoTableChecker::kLengthFromStream
                                   : CBootInfoTableChecker::kLengthFromStream | CBootInfoTableChecker::kValidate;
    auto reportPatched = [&](std::int64_t patched) {
        if (!m_context || m_context->isMuted(msgcode::BootTablePatched))
            return;
        auto parameters = vexa::CPtr<vexa::IMessageParameters>::adopt(m_context->createParameters());
        if (parameters) {
            parameters->set("%_MKISOFS%", patched, 1);
            parameters->set("MKISOFS", patched, 1);
        }
        m_context->report(vexa::msg::CategoryBoot, vexa::msg::SeverityInfo, msgcode::BootTablePatched, parameters.get());
    };
    std::int32_t imageBlock = 257;
    vexa::setLastError(0);  // only this check's verdict counts below
    if (checker.check(m_bootImage.get(), flags)) {
        reportPatched(1);
        unsigned char* descriptorField = nullptr;
        unsigned char* imageField = nullptr;
        auto patched = vexa::CPtr<vexa::IReadStream>::adopt(checker.buildPatchedImage(&descriptorField, &imageField));
        if (!patched || !m_allocator->placeAtOrAfter(patched.get(), imageBlock, Allocator::kData))
            return false;
        iso::put32LE(imageField, static_cast<std::uint32_t>(imageBlock));
        iso::put32LE(descriptorField, static_cast<std::uint32_t>(m_startBlock + 16));
    } else {
        m_bootImage->rewind();
        if (vexa::lastError() != msgcode::BootTableInconsistent)
            return false;
        reportPatched(0);
        if (!m_allocator->placeAtOrAfter(m_bootImage.get(), imageBlock, Allocator::kData))
            return false;
    }
    auto catalog = vexa::CPtr<vexa::IReadStream>::adopt(vexa::makeBootCatalog(m_bootEntry.get(), imageBlock));
    std::int32_t catalogBlock = -1;
    if (!catalog || !m_allocator->placeAnywhere(catalog.get(), catalogBlock, Allocator::kData))
        return false;
    iso::put32LE(&(*m_bootRecord)[71], static_cast<std::uint32_t>(catalogBlock));
    return true;
}

bool CISOVolume::placeDirectoryFiles(CISODirectory* directory, bool placeAnew) {
    const bool udf = m_options & option::UdfMask;
    auto record = [this](CISOFile* file, std::int32_t block) {
        file->setLocation(block, false);
        for (auto& hierarchy : m_parts->hierarchies)
            hierarchy->setChildLocation(file, block);
    };

    vexa::IString* name = directory->name();
    const char* text = name ? name->text8() : "";
    const bool ordered = strcasecmp(text, "VIDEO_TS") == 0 || strcasecmp(text, "AUDIO_TS") == 0;
    const bool rootVideoTs = strcasecmp(text, "VIDEO_TS") == 0 && directory->parent() == m_root.get();

    std::vector<CISOFile*> files;
    for (const auto& child : directory->children())
        if (child && child->isFileNode())
            files.push_back(static_cast<CISOFile*>(child.get()));

    if (ordered) {
        struct Entry {
            CISOFile* file;
            std::int64_t key;
        };
        std::vector<Entry> entries;
        std::uint64_t total = 0;
        bool abandoned = false;
        for (CISOFile* file : files) {
            if (!placeAnew && file->getLocation() != -1) {
                abandoned = true;
                break;
            }
            total += blocksOf(file->contentStream());
            vexa::IString* fileName = file->name();
            entries.push_back({file, dvdSortKey(fileName ? fileName->text8() : "")});
        }
        if (!abandoned) {
            std::stable_sort(entries.begin(), entries.end(),
                             [](const Entry& a, const Entry& b) { return a.key < b.key; });
            if ((m_options & option::DvdVideoLayout) && rootVideoTs && !m_dvdLayout.analyse()) {
                report(m_dvdLayout.errorCode());
                return false;
            }
            std::int32_t group = -1;
            for (std::size_t i = 0; i < m_allocator->extentCount(); ++i) {
                const auto& extent = m_allocator->extentAt(i);
                if (extent.length < 0 || static_cast<std::uint64_t>(extent.length) >= total) {
                    group = extent.firstBlock;
                    break;
                }
            }
            for (const Entry& entry : entries) {
                std::int32_t block = group;
                if (entry.file->getSize() != 0) {
                    block = placeAtOrAfter(entry.file->contentStream(), group);
                    if (block == -1)
                        return false;
                }
                record(entry.file, block);
            }
            return true;
        }
    }

    bool ok = true;
    for (CISOFile* file : files) {
        std::int32_t block = file->getLocation();
        if (placeAnew || block == -1) {
            block = udf ? placeAtOrAfter(file->contentStream(), m_startBlock + m_firstDataBlock)
                        : placeAnywhere(file->contentStream());
            if (block == -1) {
                ok = false;
                break;
            }
            record(file, block);
        } else {
            for (auto& hierarchy : m_parts->hierarchies)
                hierarchy->setChildLocation(file, block);
        }
    }
    addProgress(static_cast<double>(directory->fileCount()) * m_progressStep);
    return ok;
}

bool CISOVolume::build(std::uint32_t buildOptions) {
    if (m_image) {
        m_sealed = m_building = true;
        return true;
    }
    m_sealed = m_building = true;
    setProgress(0);
    auto fail = [this] {
        reset();
        return false;
    };
    makeDescriptorsPrivate();
    const bool xa = m_options & option::CdXa;
    const bool udf = m_options & option::UdfMask;
    m_allocator->reset(xa ? kXASectorSize : kBlockSize, m_startBlock, -1);
    m_parts = std::make_shared<BuildParts>();
    m_parts->buffers = {m_primary, m_joliet, m_bootRecord, m_terminator, m_udfRecognition};
    auto& hierarchies = m_parts->hierarchies;

    CISOFilesystem* fs = m_filesystem.get();
    vexa::CPtr<vexa::INameConverterFactory> isoFactory;
    if (m_options & option::IsoLevel1)
        isoFactory = vexa::CPtr<vexa::INameConverterFactory>::adopt(fs->createLevel1NameConverterFactory());
    else if (m_options & option::IsoLevel2)
        isoFactory = vexa::CPtr<vexa::INameConverterFactory>::adopt(fs->createLevel2NameConverterFactory());
    else if (m_options & option::IsoRomeo)
        isoFactory = vexa::CPtr<vexa::INameConverterFactory>::adopt(fs->createRomeoNameConverterFactory());
    else if (!udf)
        return fail();
    else if (isBootable()) {
        buildUdfOnlyReadmeTree();
        isoFactory = vexa::CPtr<vexa::INameConverterFactory>::adopt(fs->createLevel1NameConverterFactory());
    }
    if (isoFactory)
        hierarchies.push_back(std::make_unique<CISODirectoryHierachy>(m_manager.get(), fs, this, 0, isoFactory.get(),
                                                                     m_primary.get(), 0));
    if (m_options & option::Joliet) {
        auto factory = vexa::CPtr<vexa::INameConverterFactory>::adopt(
            (m_options & option::JolietRestricted) ? fs->createJolietRestrictedNameConverterFactory()
                                                   : fs->createJolietNameConverterFactory());
        hierarchies.push_back(std::make_unique<CISOJolietDirectoryHierachy>(m_manager.get(), fs, this, 1,
                                                                           factory.get(), m_joliet.get(), 0));
    }
    if (udf) {
        m_parts->udfRoot = std::make_unique<CLayoutRegion>("ROOT", m_allocator->blockSize());
        m_parts->udfBuilder = std::make_unique<udf::CVolume>();
    }

    collectDirectories();
    setProgress(1);
    if (isCancelled())
        return fail();
    for (auto& hierarchy : hierarchies)
        hierarchy->createRecordTables();
    addProgress(1);
    if (isCancelled())
        return fail();
    if (!placeSystemAreaAndDescriptors())
        return fail();
    addProgress(1);
    if (isCancelled())
        return fail();
    if (!placeLooseFiles())
        return fail();

    std::int64_t files = 0;
    for (const auto& directory : m_directories)
        files += directory->fileCount();
    m_progressStep = 94.0 / static_cast<double>(std::max<std::int64_t>(files, 1)) * (udf ? 0.25 : 0.5);

    if (udf && !udfFirstPass())
        return fail();
    if (isBootable() && !placeBootImage())
        return fail();
    for (auto& hierarchy : hierarchies)
        if (!hierarchy->layout())
            return fail();
    addProgress(1);
    if (isCancelled())
        return fail();

    const bool placeAnew = buildOptions & 1;
    if (m_udfOnlyRoot && !placeDirectoryFiles(m_udfOnlyRoot.get(), placeAnew))
        return fail();
    for (const auto& directory : m_directories)
        if (!placeDirectoryFiles(directory.get(), placeAnew))
            return fail();
    if (udf && !udfSecondPass())
        return fail();
    if (isCancelled())
        return fail();

    if (!m_allocator->assemble(xa ? &CISOVolume::xaFiller : nullptr, this))
        return fail();
    addProgress(1);
    m_imageSize = m_allocator->imageSize();
    addProgress(1);
    for (auto& hierarchy : hierarchies)
        hierarchy->fillVolumeDescriptor();
    addProgress(1);

    auto image = vexa::CPtr<vexa::IReadStream>::adopt(m_allocator->imageStream());
    m_allocator->clear();
    m_image = vexa::CPtr<vexa::IReadStream>::adopt(new CImageHolder(m_parts, image.get()));
    setProgress(100);
    return true;
}

}  // namespace fs
