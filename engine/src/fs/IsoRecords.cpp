// ISO 9660 record and date routines.
#include "fs/IsoRecords.h"

#include "fs/CISOFile.h"
#include "fs/CISOVolume.h"
#include "fs/CXAFile.h"
#include "fs/IsoDefinitions.h"
#include "vexa/CPtr.h"
#include "vexa/IXADirectory.h"

#include <algorithm>
#include <cstring>

namespace fs::iso {

// ---- estimates ----

std::uint64_t entrySpaceEstimate(std::int64_t n, std::uint32_t options) {
    const std::int64_t xa = (options & option::CdXa) ? 14 : 0;
    std::int64_t total = 0;
    if (options & option::IsoLevel1)
        total += std::min<std::int64_t>(n, 12) + xa + 34;
    else if (options & option::IsoLevel2)
        total += std::min<std::int64_t>(n, 32) + xa + 33;
    else if (options & option::IsoRomeo)
        total += std::min<std::int64_t>(n, 255) + xa + 33;
    if (options & option::Joliet)
        total += (n > 64 ? 128 : 2 * n) + xa + 33;
    if (options & option::UdfMask)
        total += 4 * ((n > 254 ? 296 : n + 42) / 4);
    return static_cast<std::uint64_t>(total);
}

std::uint64_t directorySpaceEstimate(std::int64_t n, std::uint32_t options) {
    const std::int64_t xa = (options & option::CdXa) ? 14 : 0;
    std::int64_t dots = 0;
    std::int64_t pathTables = 0;
    const bool isoTree = options & option::IsoTreeMask;
    if (isoTree) {
        dots += ((options & option::IsoLevel1) ? 35 : 34) + xa;
        const std::int64_t m = (options & option::IsoLevel1) ? std::min<std::int64_t>(n, 8) : std::min<std::int64_t>(n, 32);
        pathTables += 8 + m + (m % 2);
    }
    if (options & option::Joliet) {
        dots += 35 + xa;
        pathTables += 8 + (n > 64 ? 128 : 2 * n);
    }
    if (options & option::UdfMask)
        dots += 40;
    return entrySpaceEstimate(n, options) + static_cast<std::uint64_t>(2 * dots + pathTables);
}

std::int32_t pathTableRecordLength(std::int32_t n) { return 8 + n + (n % 2); }

std::int32_t recordLength(CISONode* node, vexa::INameConverter* converter, std::int32_t systemUseLength) {
    const std::int32_t kind = node->isFileNode() ? vexa::namekind::File : vexa::namekind::Directory;
    const std::int32_t c = converter->getConvertedLength(reinterpret_cast<vexa::NameKey>(node), node->name(), kind);
    return recordLengthFor(c < 0 ? 0 : c, systemUseLength);
}

std::uint32_t extentCount(std::uint64_t size) {
    if (size <= 0xFFFFFFFFULL)
        return 1;
    return static_cast<std::uint32_t>((size + kMaxExtentBytes - 1) / kMaxExtentBytes);
}

// ---- identifiers ----

namespace {
struct Marks {
    std::int32_t dot;
    std::int32_t semicolon;
};
Marks findMarks(const char* id, std::int32_t length) {
    Marks m{-1, -1};
    for (std::int32_t i = 0; i < length; ++i) {
        if (id[i] == '.')
            m.dot = i;
        else if (id[i] == ';')
            m.semicolon = i;
    }
    return m;
}
std::int32_t copyPart(const char* id, std::int32_t from, std::int32_t to, std::string* out) {
    if (to < from)
        to = from;
    if (out)
        out->assign(id + from, id + to);
    return to - from;
}
}  // namespace

std::int32_t basePart(const char* id, std::int32_t length, std::string* out) {
    const Marks m = findMarks(id, length);
    if (m.dot >= 0)
        return copyPart(id, 0, m.dot, out);
    if (m.semicolon >= 0)
        return copyPart(id, 0, m.semicolon, out);
    return copyPart(id, 0, length, out);
}

std::int32_t extensionPart(const char* id, std::int32_t length, std::string* out) {
    const Marks m = findMarks(id, length);
    if (m.dot < 0)
        return copyPart(id, 0, 0, out);
    const std::int32_t end = m.semicolon > m.dot ? m.semicolon : length;
    return copyPart(id, m.dot, end, out);
}

std::int32_t versionPart(const char* id, std::int32_t length, std::string* out) {
    const Marks m = findMarks(id, length);
    if (m.semicolon >= 0 && m.semicolon > m.dot)
        return copyPart(id, m.semicolon, length, out);
    return copyPart(id, 0, 0, out);
}

bool isDCharacter(unsigned char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || c == '_'; }

std::int32_t widenText(const char* text, std::int32_t count, unsigned char* output) {
    for (std::int32_t i = 0; i < count; ++i) {
        output[2 * i] = 0;
        output[2 * i + 1] = static_cast<unsigned char>(text[i]);
    }
    return count;
}

bool isParentRecord(const unsigned char* record) {
    return record[rec::IdentifierLength] == 1 && record[rec::Identifier] == 1;
}

bool isSelfRecord(const unsigned char* record) {
    return record[rec::IdentifierLength] == 1 && record[rec::Identifier] == 0;
}

// ---- records ----

unsigned char* buildRecord(unsigned char* out, CISONode* node, vexa::INameConverter* converter, std::int32_t timeKind,
                           std::int32_t systemUseLength) {
    const std::int32_t kind = node->isFileNode() ? vexa::namekind::File : vexa::namekind::Directory;
    const auto key = reinterpret_cast<vexa::NameKey>(node);
    std::int32_t c = converter->getConvertedLength(key, node->name(), kind);
    if (c < 0)
        c = 0;
    const std::int32_t length = recordLengthFor(c, systemUseLength);
    std::memset(out, 0, static_cast<std::size_t>(length));
    out[rec::Length] = static_cast<unsigned char>(length);
    out[rec::IdentifierLength] = static_cast<unsigned char>(c);
    put16Both(out + 28, 1);
    timeToRecordDate(node->time(timeKind), out + rec::Date);
    converter->convertName(key, out + rec::Identifier, c, node->name(), kind);
    return out;
}

unsigned char* buildDotRecord(unsigned char* out, CISONode* node, unsigned char identifier, std::int32_t timeKind,
                              std::int32_t systemUseLength) {
    const std::int32_t length = 34 + systemUseLength + (systemUseLength % 2);
    std::memset(out, 0, static_cast<std::size_t>(length));
    out[rec::Length] = static_cast<unsigned char>(length);
    out[rec::Flags] = rec::FlagDirectory;
    put16Both(out + 28, 1);
    out[rec::IdentifierLength] = 1;
    out[rec::Identifier] = identifier;
    timeToRecordDate(node->time(timeKind), out + rec::Date);
    return out;
}

void writeXASystemUse(unsigned char* record, CISONode* node) {
    const std::int32_t idLength = record[rec::IdentifierLength];
    const std::int32_t at = 33 + idLength + (idLength % 2 == 0 ? 1 : 0);
    if (record[rec::Length] < at + 14)
        return;
    unsigned char* su = record + at;
    su[6] = 'X';
    su[7] = 'A';
    if (auto* xaFile = vexa::query<vexa::IXAFile>(node, vexa::iid::XAFile)) {
        put16BE(su + 4, (xaFile->getXAFlags() & xaflag::Form2) ? 0x1555 : 0x0D55);
        su[8] = static_cast<unsigned char>(xaFile->getFileNumber());
        xaFile->Release();
    } else if (auto* xaDirectory = vexa::query<vexa::IXADirectory>(node, vexa::iid::XADirectory)) {
        put16BE(su + 4, 0x8D55);
        xaDirectory->Release();
    }
}

// ---- reading ----

vexa::IReadStream* fileDataStream(CISOVolume* volume, vexa::IReadStream* stream, std::int64_t startSector,
                                  const unsigned char* record, bool roundUp) {
    if (record[rec::InterleaveGap] != 0 || !stream)
        return nullptr;
    std::uint64_t length = get32LE(record + rec::DataLength);
    if (roundUp)
        length = (length + 2047) / 2048 * 2048;
    const std::int64_t extent = get32LE(record + rec::Extent);
    vexa::IEngineManager* manager = volume->engineManager();
    if (length == 0)
        return manager->createZeroStream(0, volume->context());
    if (extent < startSector)
        return nullptr;
    const std::uint64_t offset = static_cast<std::uint64_t>(extent - startSector) * 2048;
    return manager->createSubStream(stream, offset, length, volume->context());
}

ReadFailure readDirectory(CISOVolume* volume, vexa::IReadStream* stream, std::int64_t startSector,
                          const unsigned char* record, std::vector<Record>& records) {
    const std::uint32_t extent = get32LE(record + rec::Extent);
    if (!(record[rec::Flags] & rec::FlagDirectory))
        return {msgcode::BadDirectoryRecord, "the record does not describe a directory"};
    if (record[rec::InterleaveGap] != 0)
        return {msgcode::BadDirectoryRecord, "interleaved directories are not supported"};
    auto data = vexa::CPtr<vexa::IReadStream>::adopt(fileDataStream(volume, stream, startSector, record, false));
    if (!data)
        return {msgcode::ExtentOutsideImage, "the directory at block " + std::to_string(extent) + " (" +
                                                 std::to_string(get32LE(record + rec::DataLength)) +
                                                 " bytes) lies outside the image"};
    const std::uint64_t size = data->getSize();
    auto buffer = vexa::CPtr<vexa::IBuffer>::adopt(volume->engineManager()->allocateBuffer(2048));
    if (!buffer)
        return {msgcode::UnreadableDirectory, "out of memory"};
    auto* sector = static_cast<unsigned char*>(buffer->data());
    for (std::uint64_t done = 0; done < size;) {
        const auto want = static_cast<std::uint32_t>(std::min<std::uint64_t>(2048, size - done));
        if (!data->readExact(sector, want))
            return {msgcode::UnreadableDirectory, "the directory at block " + std::to_string(extent) +
                                                      " could not be read after " + std::to_string(done) + " bytes"};
        for (std::uint32_t at = 0; at < want;) {
            const std::uint32_t length = sector[at];
            if (length < 34)
                break;  // the rest of the sector is padding
            if (at + length > want)
                return {msgcode::BadDirectoryRecord, "a record at byte " + std::to_string(done + at) +
                                                         " of the directory at block " + std::to_string(extent) +
                                                         " runs past the end of its sector"};
            if (33u + sector[at + rec::IdentifierLength] > length || sector[at + rec::IdentifierLength] == 0)
                return {msgcode::BadDirectoryRecord, "a record at byte " + std::to_string(done + at) +
                                                         " of the directory at block " + std::to_string(extent) +
                                                         " has an identifier that does not fit it"};
            records.emplace_back(sector + at, sector + at + length);
            at += length;
        }
        done += want;
    }
    return {};
}

// ---- dates ----

vexa::EngineTime recordDateToTime(const unsigned char* date) {
    vexa::SystemTime f;
    f.year = date[0] + 1900;
    f.month = std::clamp<int>(date[1], 1, 12);
    f.day = std::clamp<int>(date[2], 1, 31);
    f.hour = date[3];
    f.minute = date[4];
    f.second = date[5];
    const auto quarterHours = static_cast<std::int64_t>(static_cast<signed char>(date[6]));
    vexa::EngineTime t;
    t.instant = vexa::ticksFromFields(f) - quarterHours * 15 * 60 * vexa::kTicksPerSecond;
    t.offset = quarterHours * 15 * vexa::kNanosPerMinute;
    return t;
}

namespace {
// The local date of `time` and its offset byte.
vexa::SystemTime localFields(const vexa::EngineTime& time, signed char& offsetByte) {
    if (time.offset == vexa::kUnknownZone) {
        offsetByte = 0;
        return vexa::fieldsFromTicks(time.instant);
    }
    std::int64_t quarters = time.offset / (15 * vexa::kNanosPerMinute);
    quarters = std::clamp<std::int64_t>(quarters, -48, 52);
    offsetByte = static_cast<signed char>(quarters);
    return vexa::fieldsFromTicks(time.instant + time.offset / vexa::kNanosPerTick);
}
}  // namespace

void timeToRecordDate(const vexa::EngineTime& time, unsigned char* date) {
    signed char offset = 0;
    const vexa::SystemTime f = localFields(time, offset);
    date[0] = static_cast<unsigned char>(f.year < 1901 ? 0 : std::min(f.year - 1900, 255));
    date[1] = static_cast<unsigned char>(f.month);
    date[2] = static_cast<unsigned char>(f.day);
    date[3] = static_cast<unsigned char>(f.hour);
    date[4] = static_cast<unsigned char>(f.minute);
    date[5] = static_cast<unsigned char>(f.second);
    date[6] = static_cast<unsigned char>(offset);
}

void timeToDescriptorDate(const vexa::EngineTime& time, unsigned char* date) {
    signed char offset = 0;
    const vexa::SystemTime f = localFields(time, offset);
    const int fields[7] = {std::clamp(f.year, 0, 9999), f.month, f.day, f.hour, f.minute, f.second,
                           f.milliseconds / 10};
    int at = 0;
    for (int i = 0; i < 7; ++i) {
        const int width = i == 0 ? 4 : 2;
        int value = std::clamp(fields[i], 0, i == 0 ? 9999 : 99);
        for (int d = width - 1; d >= 0; --d) {
            date[at + d] = static_cast<unsigned char>('0' + value % 10);
            value /= 10;
        }
        at += width;
    }
    date[16] = static_cast<unsigned char>(offset);
}

}  // namespace fs::iso
