// Directories: adding, removing, enumerating children, the size estimate, reading back from an image.
#include "fs/CISODirectory.h"
#include "fs/IsoDefinitions.h"

#include "fs/CDirEnum.h"
#include "fs/CISOFile.h"
#include "fs/CISOVolume.h"
#include "fs/IsoRecords.h"

#include <algorithm>

namespace fs {

namespace {
// Takes what a subtree that is being dropped added to the volume's counts back out.
void uncountSubtree(CISOVolume* volume, CISONode* node) {
    if (node->isFileNode()) {
        auto* file = static_cast<CISOFile*>(node);
        volume->countNodes(-1, 0);
        if (!file->isNotCounted())
            volume->addToFileData(-static_cast<std::int64_t>(roundUpToBlock(file->getSize())));
        return;
    }
    volume->countNodes(0, -1);
    for (const auto& child : static_cast<CISODirectory*>(node)->children())
        if (child)
            uncountSubtree(volume, child.get());
}
}  // namespace

CISODirectory::CISODirectory(CISOVolume* volume, CISODirectory* parent) : CISONode(volume, parent) {
    if (!parent)
        m_parent = this;
    updateRecordSpace();
}

CISODirectory::CISODirectory(CISOVolume* volume, CISODirectory* parent, vexa::IReadStream* source,
                             const unsigned char* record, bool locked)
    : CISONode(volume, parent, source, record, locked) {
    if (!parent)
        m_parent = this;
    updateRecordSpace();
}

CISODirectory::~CISODirectory() = default;

bool CISODirectory::QueryInterface(vexa::InterfaceId id, void** out) {
    switch (id) {
    case vexa::iid::Interface:
        *out = static_cast<vexa::IInterface*>(static_cast<vexa::IDirectory*>(this));
        break;
    case vexa::iid::Directory:
        *out = static_cast<vexa::IDirectory*>(this);
        break;
    case vexa::iid::Node:
        *out = static_cast<vexa::INode*>(static_cast<vexa::IDirectory*>(this));
        break;
    case privateid::Directory:
        *out = this;
        break;
    default:
        return CISONode::QueryInterface(id, out);
    }
    AddRef();
    return true;
}

std::uint64_t CISODirectory::estimateRecordSize() {
    if (m_removed)
        return 0;
    const std::uint32_t options = m_volume ? (m_volume->options() & 0xFFFF) : 0;
    return iso::directorySpaceEstimate(m_name ? m_name->length() : 0, options);
}

std::uint64_t CISODirectory::getContentSize() { return roundUpToBlock(m_contentSize); }

void CISODirectory::propagateSizeChange(std::int64_t delta) {
    CISODirectory* directory = this;
    while (delta != 0) {
        const std::uint64_t before = directory->getContentSize();
        const std::int64_t updated = static_cast<std::int64_t>(directory->m_contentSize) + delta;
        directory->m_contentSize = updated < 0 ? 0 : static_cast<std::uint64_t>(updated);
        const std::uint64_t after = directory->getContentSize();
        if (directory->isRoot() || !directory->m_parent)
            break;
        delta = static_cast<std::int64_t>(after) - static_cast<std::int64_t>(before);
        directory = directory->m_parent;
    }
}

CISONode* CISODirectory::adopt(CISONode* child, bool isFile, vexa::IString* name) {
    m_children.push_back(vexa::CPtr<CISONode>::adopt(child));
    if (isFile)
        ++m_fileCount;
    else
        ++m_directoryCount;
    ++m_totalCount;
    if (m_volume)
        m_volume->countNodes(isFile ? 1 : 0, isFile ? 0 : 1);
    child->setName(name);
    return child;
}

CISODirectory* CISODirectory::makeSubdirectory() { return new CISODirectory(m_volume, this); }

vexa::IDirectory* CISODirectory::addDirectory(vexa::IString* name) {
    CISODirectory* directory = makeSubdirectory();
    adopt(directory, false, name);
    directory->AddRef();
    return static_cast<vexa::IDirectory*>(directory);
}

vexa::IFile* CISODirectory::addFileFromStream(vexa::IString* name, vexa::IReadStream* stream) {
    if (m_volume)
        m_volume->addToFileData(static_cast<std::int64_t>(roundUpToBlock(stream->getSize())));
    auto* file = new CISOFile(CISOFile::FromStream{}, m_volume, this, stream);
    adopt(file, true, name);
    file->AddRef();
    return static_cast<vexa::IFile*>(file);
}

vexa::IFile* CISODirectory::addFile(vexa::IString* name, vexa::IReadStream* stream) {
    if (!stream)
        return nullptr;
    return addFileFromStream(name, stream);
}

CISOFile* CISODirectory::makeCopy(vexa::INode* node) {
    auto* other = vexa::query<CISOFile>(node, privateid::File);
    if (!other)
        return nullptr;
    auto* copy = new CISOFile(CISOFile::Copy{}, m_volume, this, other);
    other->Release();
    return copy;
}

vexa::IFile* CISODirectory::addCopy(vexa::INode* node) {
    CISOFile* copy = makeCopy(node);
    if (!copy)
        return nullptr;
    auto* source = vexa::query<CISONode>(node, privateid::Node);
    adopt(copy, true, source ? source->name() : nullptr);
    if (source) {
        for (std::int32_t kind : {vexa::timekind::Created, vexa::timekind::Modified, vexa::timekind::Accessed})
            copy->setTime(kind, &source->time(kind));
        source->Release();
    }
    copy->AddRef();
    return static_cast<vexa::IFile*>(copy);
}

bool CISODirectory::removeNode(vexa::INode* node) {
    if (m_locked)
        return false;
    auto* child = vexa::query<CISONode>(node, privateid::Node);
    if (!child)
        return false;
    auto it = std::find_if(m_children.rbegin(), m_children.rend(),
                           [child](const vexa::CPtr<CISONode>& slot) { return slot.get() == child; });
    if (it == m_children.rend()) {
        child->Release();
        return false;
    }
    const bool isFile = child->isFileNode();
    child->markRemoved();
    if (isFile)
        --m_fileCount;
    else
        --m_directoryCount;
    --m_totalCount;
    it->reset();
    child->Release();  // the query's reference
    node->Release();   // the caller's reference, which this operation takes over
    return true;
}

void CISODirectory::markRemoved() {
    if (m_removed)
        return;
    if (m_volume)
        m_volume->countNodes(0, -1);
    for (const auto& child : m_children)
        if (child)
            child->markRemoved();
    CISONode::markRemoved();
}

vexa::IEnum* CISODirectory::enumerate(std::int32_t kind) {
    switch (kind) {
    case vexa::dirkind::Directories:
        return new CDirEnum<vexa::iid::Directory, 1>(this, 0);
    case vexa::dirkind::Files:
        return new CDirEnum<vexa::iid::File, 0>(this, 0);
    case vexa::dirkind::All:
        return new CDirEnum<vexa::iid::Node, 2>(this, 0);
    default:
        return nullptr;
    }
}

void CISODirectory::releaseChildren() {
    if (m_source) {
        m_children.clear();
        return;
    }
    if (static_cast<std::int32_t>(m_children.size()) != m_totalCount)
        m_children.erase(std::remove_if(m_children.begin(), m_children.end(),
                                        [](const vexa::CPtr<CISONode>& slot) { return !slot; }),
                         m_children.end());
}

void CISODirectory::reportReadFailure(const iso::ReadFailure& failure) {
    if (!m_volume)
        return;
    auto parameters = vexa::CPtr<vexa::IMessageParameters>::adopt(m_volume->createParameters());
    if (parameters) {
        parameters->setText("REASON", failure.reason.c_str(), 1);
        if (!m_record.empty())
            parameters->set("BLOCK", iso::get32LE(m_record.data() + iso::rec::Extent), 1);
    }
    m_volume->report(failure.code, parameters.get());
}

bool CISODirectory::populate(std::int32_t flags) {
    auto* image = vexa::query<vexa::IReadStream>(m_source.get(), vexa::iid::ReadStream);
    if (!image || !m_volume || m_record.empty()) {
        if (image)
            image->Release();
        return true;
    }
    auto source = vexa::CPtr<vexa::IReadStream>::adopt(image);

    // What an earlier reading added comes out again, so that reading twice counts once.
    propagateSizeChange(-static_cast<std::int64_t>(m_contentSize));
    for (const auto& child : m_children)
        if (child)
            uncountSubtree(m_volume, child.get());
    m_children.clear();
    m_fileCount = m_directoryCount = m_totalCount = 0;

    std::vector<iso::Record> records;
    const std::int64_t start = m_volume->startBlock();
    if (iso::ReadFailure failure = iso::readDirectory(m_volume, source.get(), start, m_record.data(), records)) {
        reportReadFailure(failure);
        return false;
    }

    auto fail = [&](std::int32_t code, const std::string& reason) {
        for (const auto& child : m_children)
            if (child)
                uncountSubtree(m_volume, child.get());
        m_children.clear();
        m_fileCount = m_directoryCount = m_totalCount = 0;
        propagateSizeChange(-static_cast<std::int64_t>(m_contentSize));
        reportReadFailure({code, reason});
        return false;
    };

    for (std::size_t i = 0; i < records.size(); ++i) {
        const unsigned char* record = records[i].data();
        if (iso::isSelfRecord(record) || iso::isParentRecord(record))
            continue;
        const std::uint32_t extent = iso::get32LE(record + iso::rec::Extent);
        if (record[iso::rec::Flags] & iso::rec::FlagDirectory) {
            if (!(flags & vexa::dirkind::Directories))
                continue;
            // A directory that is this one or one of its ancestors would make the tree endless.
            for (CISODirectory* ancestor = this;; ancestor = ancestor->m_parent) {
                if (!ancestor->m_record.empty() && iso::get32LE(ancestor->m_record.data() + iso::rec::Extent) == extent)
                    return fail(msgcode::DirectoryLoop, "the directory at block " + std::to_string(extent) +
                                                            " contains itself");
                if (ancestor->isRoot() || !ancestor->m_parent)
                    break;
            }
            auto* directory = new CISODirectory(m_volume, this, source.get(), record, true);
            adopt(directory, false, directory->name());
            continue;
        }
        // A file in several extents: every record but the last carries the multi-extent flag.
        std::vector<const unsigned char*> parts{record};
        while (parts.back()[iso::rec::Flags] & iso::rec::FlagMultiExtent) {
            if (i + 1 >= records.size())
                return fail(msgcode::BadDirectoryRecord,
                            "a file's last extent record is missing in the directory at block " +
                                std::to_string(iso::get32LE(m_record.data() + iso::rec::Extent)));
            parts.push_back(records[++i].data());
        }
        if (!(flags & vexa::dirkind::Files))
            continue;
        std::vector<vexa::CPtr<vexa::IReadStream>> streams;
        for (const unsigned char* part : parts) {
            if (part[iso::rec::InterleaveGap] != 0)
                return fail(msgcode::BadDirectoryRecord, "interleaved files are not supported (block " +
                                                             std::to_string(iso::get32LE(part + iso::rec::Extent)) + ")");
            auto data = vexa::CPtr<vexa::IReadStream>::adopt(
                iso::fileDataStream(m_volume, source.get(), start, part, false));
            if (!data)
                return fail(msgcode::ExtentOutsideImage,
                            "a file at block " + std::to_string(iso::get32LE(part + iso::rec::Extent)) + " (" +
                                std::to_string(iso::get32LE(part + iso::rec::DataLength)) +
                                " bytes) lies outside the image");
            streams.push_back(std::move(data));
        }
        vexa::CPtr<vexa::IReadStream> data = streams.front();
        if (streams.size() > 1) {
            std::vector<vexa::IReadStream*> raw;
            for (const auto& s : streams)
                raw.push_back(s.get());
            data = vexa::CPtr<vexa::IReadStream>::adopt(m_volume->engineManager()->createConcatStream(
                raw.data(), static_cast<std::uint32_t>(raw.size()), m_volume->context()));
        }
        auto* file = new CISOFile(CISOFile::ReadBack{}, m_volume, this, source.get(), record, true, data.get());
        m_volume->addToFileData(static_cast<std::int64_t>(roundUpToBlock(file->getSize())));
        adopt(file, true, file->name());
    }
    return true;
}

}  // namespace fs
