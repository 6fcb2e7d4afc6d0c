// Writable UDF directories and the fix-up of their file identifier descriptors.
#include "fs/udf/TDirectory.h"

#include "fs/udf/CVolume.h"

#include <algorithm>
#include <cstring>

namespace fs::udf {

namespace tdirectory {

std::size_t paddedLength(std::size_t implementationUse, std::size_t identifier) {
    return (38 + implementationUse + identifier + 3) / 4 * 4;
}

std::size_t lengthOf(const std::vector<unsigned char>& entry) {
    return paddedLength(get16(entry.data() + 36), entry[19]);
}

bool comesBefore(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
    const bool parentA = a[18] & fidflag::Parent;
    const bool parentB = b[18] & fidflag::Parent;
    if (parentA != parentB)
        return parentA;
    const unsigned char* idA = a.data() + 38 + get16(a.data() + 36);
    const unsigned char* idB = b.data() + 38 + get16(b.data() + 36);
    const std::size_t lengthA = a[19];
    const std::size_t lengthB = b[19];
    const int order = std::memcmp(idA, idB, std::min(lengthA, lengthB));
    if (order != 0)
        return order < 0;
    if (lengthA != lengthB)
        return lengthA < lengthB;
    return get16(a.data() + 16) < get16(b.data() + 16);
}

}  // namespace tdirectory

template <class FileT, class Face>
std::vector<unsigned char> TDirectory<FileT, Face>::makeEntry(const CVolume& volume, std::u16string_view name,
                                                              Place icb, std::uint64_t uniqueId, int compressionId,
                                                              std::uint8_t characteristics,
                                                              std::uint16_t implementationUse) {
    const std::int32_t identifierLength = encodedLength(name, compressionId);
    const std::size_t length = tdirectory::paddedLength(implementationUse, static_cast<std::size_t>(identifierLength));
    std::vector<unsigned char> entry(length, 0);
    unsigned char* d = entry.data();
    writeTagHeader(d, tagid::FileIdentifier, volume.descriptorVersion(), volume.tagSerial(),
                   static_cast<std::uint16_t>(length - 16));
    put16(d + 16, 1);
    d[18] = characteristics;
    d[19] = static_cast<unsigned char>(identifierLength);
    put32(d + 20, static_cast<std::uint32_t>(volume.blockSize()));
    put32(d + 24, static_cast<std::uint32_t>(icb.block));
    put16(d + 28, static_cast<std::uint16_t>(icb.region));
    put32(d + 32, static_cast<std::uint32_t>(uniqueId));
    put16(d + 36, implementationUse);
    if (implementationUse >= 32)
        volume.writeImplementationId(d + 38);
    encodeIdentifier(name, compressionId, d + 38 + implementationUse);
    return entry;
}

template <class FileT, class Face>
std::vector<unsigned char> TDirectory<FileT, Face>::rebuilt(const std::vector<unsigned char>& entry,
                                                            std::uint16_t implementationUse) const {
    const std::uint16_t oldUse = get16(entry.data() + 36);
    const std::size_t identifierLength = entry[19];
    const std::size_t length = tdirectory::paddedLength(implementationUse, identifierLength);
    std::vector<unsigned char> out(length, 0);
    std::memcpy(out.data(), entry.data(), 38);
    put16(out.data() + 36, implementationUse);
    put16(out.data() + 10, static_cast<std::uint16_t>(length - 16));
    std::memcpy(out.data() + 38, entry.data() + 38, std::min<std::size_t>(oldUse, implementationUse));
    if (oldUse < 32 && implementationUse >= 32)
        m_volume->writeImplementationId(out.data() + 38);
    std::memcpy(out.data() + 38 + implementationUse, entry.data() + 38 + oldUse, identifierLength);
    return out;
}

template <class FileT, class Face>
std::uint32_t TDirectory<FileT, Face>::open(std::int32_t region, std::int64_t block, std::uint32_t flags) {
    const std::uint32_t result = m_file.open(region, block, flags);
    m_finished = false;
    if (result & 1) {
        m_entries.clear();
        m_entries.push_back(makeEntry(*m_volume, {}, {region, block}, m_file.uniqueId(), 8,
                                      fidflag::Hidden | fidflag::Directory | fidflag::Parent, 0));
        m_file.setDescriptorType((result & openflag::Embedded) ? adtype::Embedded : adtype::Short);
        m_file.setFileType(filetype::Directory);
    }
    return result;
}

template <class FileT, class Face>
void TDirectory<FileT, Face>::setParentEntry(std::int32_t region, std::int64_t block, std::uint64_t uniqueId) {
    if (m_entries.empty())
        return;
    unsigned char* d = m_entries[0].data();
    put32(d + 20, static_cast<std::uint32_t>(m_volume->blockSize()));
    put32(d + 24, static_cast<std::uint32_t>(block));
    put16(d + 28, static_cast<std::uint16_t>(region));
    put16(d + 30, 0);
    put32(d + 32, static_cast<std::uint32_t>(uniqueId));
}

template <class FileT, class Face>
std::size_t TDirectory<FileT, Face>::addEntry(std::u16string_view name, Place icb, std::uint64_t uniqueId,
                                              int compressionId, std::uint8_t characteristics) {
    m_entries.push_back(makeEntry(*m_volume, name, icb, uniqueId, compressionId, characteristics, 0));
    return m_entries.size() - 1;
}

template <class FileT, class Face>
std::size_t TDirectory<FileT, Face>::addSubdirectoryEntry(std::u16string_view name, Place icb, std::uint64_t uniqueId,
                                                          int compressionId, bool addressFinal) {
    const std::size_t index = addEntry(name, icb, uniqueId, compressionId,
                                       static_cast<std::uint8_t>(fidflag::Directory | (addressFinal ? fidflag::AddressFinal : 0)));
    m_file.setLinkCount(static_cast<std::uint16_t>(m_file.linkCount() + 1));
    m_volume->countDirectories(1);
    return index;
}

template <class FileT, class Face>
std::size_t TDirectory<FileT, Face>::addFileEntry(std::u16string_view name, Place icb, std::uint64_t uniqueId,
                                                  int compressionId, bool addressFinal) {
    const std::size_t index =
        addEntry(name, icb, uniqueId, compressionId, addressFinal ? fidflag::AddressFinal : std::uint8_t{0});
    m_volume->countFiles(1);
    return index;
}

template <class FileT, class Face>
std::u16string TDirectory<FileT, Face>::entryName(std::size_t index) {
    const std::vector<unsigned char>& e = m_entries.at(index);
    std::u16string name;
    decodeIdentifier(e.data() + 38 + get16(e.data() + 36), e[19], name);
    return name;
}

template <class FileT, class Face>
Place TDirectory<FileT, Face>::entryIcb(std::size_t index) {
    const unsigned char* d = m_entries.at(index).data();
    return {static_cast<std::int32_t>(get16(d + 28)), static_cast<std::int64_t>(get32(d + 24))};
}

template <class FileT, class Face>
void TDirectory<FileT, Face>::setEntryIcb(std::size_t index, std::int32_t region, std::int64_t block) {
    unsigned char* d = m_entries.at(index).data();
    put32(d + 24, static_cast<std::uint32_t>(block));
    put16(d + 28, static_cast<std::uint16_t>(region));
}

template <class FileT, class Face>
void TDirectory<FileT, Face>::renameEntry(std::size_t index, std::u16string_view name, int compressionId) {
    std::vector<unsigned char>& e = m_entries.at(index);
    const std::uint16_t use = get16(e.data() + 36);
    const std::int32_t identifierLength = encodedLength(name, compressionId);
    std::vector<unsigned char> out(tdirectory::paddedLength(use, static_cast<std::size_t>(identifierLength)), 0);
    std::memcpy(out.data(), e.data(), 38u + use);
    out[19] = static_cast<unsigned char>(identifierLength);
    put16(out.data() + 10, static_cast<std::uint16_t>(out.size() - 16));
    encodeIdentifier(name, compressionId, out.data() + 38 + use);
    e = std::move(out);
}

template <class FileT, class Face>
void TDirectory<FileT, Face>::sort() {
    std::stable_sort(m_entries.begin(), m_entries.end(), &tdirectory::comesBefore);
}

template <class FileT, class Face>
void TDirectory<FileT, Face>::finish() {
    if (m_finished)
        return;
    m_finished = true;
    sort();
    m_file.seek(0, 0);
    const std::int64_t blockSize = m_volume->blockSize();
    std::int64_t room = blockSize;
    std::uint64_t total = 0;
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        room -= static_cast<std::int64_t>(tdirectory::lengthOf(m_entries[i]));
        if (i + 1 < m_entries.size() && room != 0) {
            const std::int64_t next = static_cast<std::int64_t>(tdirectory::lengthOf(m_entries[i + 1]));
            const std::int64_t nextUse = get16(m_entries[i + 1].data() + 36);
            if (next > room || room - next < 32 - nextUse) {
                // Padding in this entry's implementation use moves the next one to a new block.
                const std::uint16_t use = get16(m_entries[i].data() + 36);
                m_entries[i] = rebuilt(m_entries[i], static_cast<std::uint16_t>(use + room));
                room = blockSize;
            }
        }
        if (room == 0)
            room = blockSize;
        total += tdirectory::lengthOf(m_entries[i]);
    }
    m_file.setSize(total);
    for (const auto& entry : m_entries)
        m_file.bufferedWrite(entry.data(), static_cast<std::int64_t>(entry.size()));
    m_file.flush();
    if (m_file.descriptorType() == adtype::Embedded) {
        const std::int64_t offset = m_file.descriptorAreaCapacity();
        m_volume->region(m_file.place().region)
            ->addFixUp(m_file.place().block, static_cast<std::int64_t>(total),
                       static_cast<std::int32_t>(blockSize - offset), m_volume, &directoryEntriesFixUp);
    } else {
        for (const auto& e : m_file.extents())
            m_volume->region(e.region)->addFixUp(e.block, e.length, 0, m_volume, &directoryEntriesFixUp);
    }
    m_file.finish();
    m_file.setFileType(filetype::Directory);
}

template <class FileT, class Face>
void TDirectory<FileT, Face>::close() {
    finish();
    m_file.reset();
    m_entries.clear();
    m_entries.shrink_to_fit();
}

template class TDirectory<CFile, IDirectory>;
template class TDirectory<CExtendedFile, IExtendedDirectory>;

void directoryEntriesFixUp(CLayoutRegion* region, std::int64_t block, std::int64_t length, CVolume* volume,
                           std::int32_t offset) {
    const std::int64_t blockSize = volume->blockSize();
    const std::int32_t own = volume->regionIndexOf(region);
    std::int64_t at = 0;
    while (at + 38 <= length) {
        const std::int64_t position = offset + at;
        const std::int64_t blockIndex = position / blockSize;
        unsigned char* data = region->target()->getBlockData(block + blockIndex);
        if (!data)
            return;
        unsigned char* d = data + position % blockSize;
        const std::int64_t padded = static_cast<std::int64_t>(tdirectory::paddedLength(get16(d + 36), d[19]));
        if (d[18] > 31) {
            d[18] &= 0x1F;
        } else {
            const auto address = volume->partitionAddress(static_cast<std::int32_t>(get16(d + 28)),
                                                          static_cast<std::int32_t>(get32(d + 24)));
            put32(d + 24, address.second);
            put16(d + 28, address.first);
        }
        finishTag(d, volume->partitionAddress(own, block + blockIndex).second);
        at += padded;
    }
}

}  // namespace fs::udf
