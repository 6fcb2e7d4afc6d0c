// An item's or a header's properties.
#include "backupsyncerlib/archive/CPropertyList.h"

#include "backupsyncerlib/archive/CChunkReader.h"
#include "backupsyncerlib/archive/CError.h"
#include "backupsyncerlib/archive/ChunkFormat.h"

#include <algorithm>
#include <cstring>

namespace crvarc {

void CPropertyList::add(const char* key, const void* data, std::size_t length) {
    Entry entry;
    std::memcpy(entry.key, key, 8);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    if (length > 0)
        entry.data.assign(bytes, bytes + length);
    entries_.push_back(std::move(entry));
}

const CPropertyList::Entry* CPropertyList::find(std::string_view key) const {
    for (const auto& entry : entries_)
        if (key.size() == 8 && std::memcmp(entry.key, key.data(), 8) == 0)
            return &entry;
    return nullptr;
}

std::uint64_t CPropertyList::serializedSize() const {
    std::uint64_t size = 4;
    for (const auto& entry : entries_)
        size += 12 + entry.data.size();
    return size;
}

std::size_t CPropertyList::write(std::uint8_t* dst) const {
    std::size_t at = writeU32(dst, static_cast<std::uint32_t>(entries_.size()));
    for (const auto& entry : entries_) {
        std::memcpy(dst + at, entry.key, 8);
        at += 8;
        at += writeU32(dst + at, static_cast<std::uint32_t>(entry.data.size()));
        if (!entry.data.empty())
            std::memcpy(dst + at, entry.data.data(), entry.data.size());
        at += entry.data.size();
    }
    return at;
}

void CPropertyList::read(CChunkReader& reader) {
    entries_.clear();
    const std::uint32_t count = reader.readU32();
    for (std::uint32_t i = 0; i < count; ++i) {
        Entry entry;
        reader.read(entry.key, 8);
        const std::uint32_t length = reader.readU32();
        if (length & 0x80000000u)
            throw CError(errc::InvalidData, "CPropertyList: invalid property length.");
        std::uint32_t left = length;
        while (left > 0) {
            const std::uint32_t step = std::min<std::uint32_t>(left, 65536);
            const std::size_t at = entry.data.size();
            entry.data.resize(at + step);
            reader.read(entry.data.data() + at, step);
            left -= step;
        }
        entries_.push_back(std::move(entry));
    }
}

}  // namespace crvarc
