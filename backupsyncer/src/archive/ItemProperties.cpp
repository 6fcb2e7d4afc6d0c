// The item properties this platform writes and reads.
#include "backupsyncerlib/archive/ItemProperties.h"

#include "backupsyncerlib/archive/ChunkFormat.h"

namespace crvarc {

std::vector<std::uint8_t> encodePosixAttributes(const PosixAttributes& a) {
    std::vector<std::uint8_t> data(32 + a.linkTarget.size());
    std::uint8_t* p = data.data();
    p += writeU32(p, a.mode);
    p += writeU32(p, a.uid);
    p += writeU32(p, a.gid);
    p += writeU64(p, static_cast<std::uint64_t>(a.accessNs));
    p += writeU64(p, static_cast<std::uint64_t>(a.modifyNs));
    writeString(p, a.linkTarget);
    return data;
}

std::optional<PosixAttributes> decodePosixAttributes(const CPropertyList& properties) {
    const auto* entry = properties.find(kPosixPropertyKey);
    if (!entry || entry->data.size() < 32)
        return std::nullopt;
    const std::uint8_t* p = entry->data.data();
    PosixAttributes a;
    a.mode = readU32(p);
    a.uid = readU32(p + 4);
    a.gid = readU32(p + 8);
    a.accessNs = static_cast<std::int64_t>(readU64(p + 12));
    a.modifyNs = static_cast<std::int64_t>(readU64(p + 20));
    const std::uint32_t linkLength = readU32(p + 28);
    if (linkLength != entry->data.size() - 32)
        return std::nullopt;
    a.linkTarget.assign(reinterpret_cast<const char*>(p + 32), linkLength);
    return a;
}

std::optional<WindowsAttributes> decodeWindowsAttributes(const CPropertyList& properties) {
    const auto* entry = properties.find(kWindowsPropertyKey);
    if (!entry || entry->data.size() < 8)
        return std::nullopt;
    WindowsAttributes a;
    a.attributes = readU32(entry->data.data());
    const std::uint32_t textLength = readU32(entry->data.data() + 4);
    if (textLength != 0xFFFFFFFFu) {
        if (textLength != entry->data.size() - 8)
            return std::nullopt;
        a.securityDescriptor.emplace(reinterpret_cast<const char*>(entry->data.data() + 8), textLength);
    }
    return a;
}

std::vector<std::uint8_t> encodeChangedDuringBackup(const ChangedDuringBackup& changed) {
    std::vector<std::uint8_t> data(16);
    writeU64(data.data(), changed.announcedSize);
    writeU64(data.data() + 8, changed.lengthAtEnd);
    return data;
}

std::optional<ChangedDuringBackup> decodeChangedDuringBackup(const CPropertyList& properties) {
    const auto* entry = properties.find(kChangedPropertyKey);
    if (!entry || entry->data.size() != 16)
        return std::nullopt;
    return ChangedDuringBackup{readU64(entry->data.data()), readU64(entry->data.data() + 8)};
}

}  // namespace crvarc
