// Writable UDF directories: file identifier descriptors kept in memory, sorted, packed so that none
// crosses a block, written as the directory's data and given their final ICB addresses by fix-ups.
#pragma once

#include "fs/udf/CFileBase.h"
#include "fs/udf/IDirectory.h"

#include <vector>

namespace fs::udf {

// File characteristics of a file identifier descriptor.
namespace fidflag {
inline constexpr std::uint8_t Hidden = 0x01;
inline constexpr std::uint8_t Directory = 0x02;
inline constexpr std::uint8_t Deleted = 0x04;
inline constexpr std::uint8_t Parent = 0x08;
inline constexpr std::uint8_t AddressFinal = 0x20;  // while building only
}  // namespace fidflag

template <class FileT, class Face>
class TDirectory : public Face {
public:
    explicit TDirectory(CVolume* volume) : m_file(volume), m_volume(volume) {}

    std::uint16_t tagIdentifier() override { return m_file.tagIdentifier(); }
    Place place() override { return m_file.place(); }
    std::uint32_t open(std::int32_t region, std::int64_t block, std::uint32_t flags) override;
    void finish() override;
    void close() override;
    Place parentEntryIcb() override { return entryIcb(0); }
    std::uint64_t uniqueId() override { return m_file.uniqueId(); }
    void setUniqueId(std::uint64_t id) override { m_file.setUniqueId(id); }
    void setParentEntry(std::int32_t region, std::int64_t block, std::uint64_t uniqueId) override;
    void reserve(std::size_t entries) override { m_entries.reserve(entries); }
    std::size_t addSubdirectoryEntry(std::u16string_view name, Place icb, std::uint64_t uniqueId, int compressionId,
                                     bool addressFinal = false) override;
    std::size_t addFileEntry(std::u16string_view name, Place icb, std::uint64_t uniqueId, int compressionId,
                             bool addressFinal = false) override;
    std::size_t entryCount() override { return m_entries.size(); }
    std::u16string entryName(std::size_t index) override;
    std::uint16_t entryVersion(std::size_t index) override { return get16(m_entries.at(index).data() + 16); }
    Place entryIcb(std::size_t index) override;
    void setEntryIcb(std::size_t index, std::int32_t region, std::int64_t block) override;
    void renameEntry(std::size_t index, std::u16string_view name, int compressionId) override;
    void setEntryVersion(std::size_t index, std::uint16_t version) override {
        put16(m_entries.at(index).data() + 16, version);
    }
    void sort() override;
    void setModificationTime(const Timestamp& time) override { m_file.setModificationTime(time); }
    void setAccessTime(const Timestamp& time) override { m_file.setAccessTime(time); }
    void setAttributeTime(const Timestamp& time) override { m_file.setAttributeTime(time); }

    FileT& file() { return m_file; }

    // Builds one descriptor; the identifier is encoded with `compressionId`.
    static std::vector<unsigned char> makeEntry(const CVolume& volume, std::u16string_view name, Place icb,
                                                std::uint64_t uniqueId, int compressionId,
                                                std::uint8_t characteristics, std::uint16_t implementationUse);

protected:
    std::size_t addEntry(std::u16string_view name, Place icb, std::uint64_t uniqueId, int compressionId,
                         std::uint8_t characteristics);
    // The same descriptor with `implementationUse` bytes of implementation use.
    std::vector<unsigned char> rebuilt(const std::vector<unsigned char>& entry, std::uint16_t implementationUse) const;

    FileT m_file;
    CVolume* m_volume;
    std::vector<std::vector<unsigned char>> m_entries;
    bool m_finished = false;
};

using CDirectory = TDirectory<CFile, IDirectory>;

class CExtendedDirectory final : public TDirectory<CExtendedFile, IExtendedDirectory> {
public:
    using TDirectory::TDirectory;
    void setCreationTime(const Timestamp& time) override { m_file.setCreationTime(time); }
};

// Gives every descriptor of a directory's data its final ICB address and finishes its tag.
void directoryEntriesFixUp(CLayoutRegion* region, std::int64_t block, std::int64_t length, CVolume* volume,
                           std::int32_t offset);

}  // namespace fs::udf
