// UDF descriptor tags, timestamps, identifiers, strings and the partition readers.
#include "fs/udf/UdfFormat.h"

#include "fs/CException.h"

#include <cstring>
#include <ctime>

namespace fs::udf {

namespace udfformat {

constexpr std::array<std::uint16_t, 256> makeCrcTable() {
    std::array<std::uint16_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t crc = i << 8;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? ((crc << 1) ^ 0x1021) : (crc << 1);
        table[i] = static_cast<std::uint16_t>(crc);
    }
    return table;
}
constexpr std::array<std::uint16_t, 256> kCrcTable = makeCrcTable();

std::uint8_t checksum(const unsigned char* tag) {
    unsigned sum = 0;
    for (int i = 0; i < 16; ++i)
        if (i != 4)
            sum += tag[i];
    return static_cast<std::uint8_t>(sum);
}

}  // namespace udfformat

std::uint16_t descriptorCrc(const void* bytes, std::size_t length) {
    const auto* p = static_cast<const unsigned char*>(bytes);
    std::uint16_t crc = 0;
    for (std::size_t i = 0; i < length; ++i)
        crc = static_cast<std::uint16_t>((crc << 8) ^ udfformat::kCrcTable[((crc >> 8) ^ p[i]) & 0xFF]);
    return crc;
}

bool checkTag(const void* descriptor, std::size_t available) {
    const auto* d = static_cast<const unsigned char*>(descriptor);
    if (available < 16 || d[4] != udfformat::checksum(d))
        return false;
    const std::size_t crcLength = get16(d + 10);
    if (available < crcLength + 16)
        return false;
    return descriptorCrc(d + 16, crcLength) == get16(d + 8);
}

void writeTagHeader(unsigned char* descriptor, std::uint16_t id, std::uint16_t version, std::uint16_t serial,
                    std::uint16_t crcLength) {
    put16(descriptor, id);
    put16(descriptor + 2, version);
    descriptor[5] = 0;
    put16(descriptor + 6, serial);
    put16(descriptor + 10, crcLength);
}

void finishTag(unsigned char* descriptor, std::uint32_t location) {
    put32(descriptor + 12, location);
    put16(descriptor + 8, descriptorCrc(descriptor + 16, get16(descriptor + 10)));
    descriptor[4] = udfformat::checksum(descriptor);
}

// ---- timestamps ----

Timestamp makeTimestamp(const vexa::SystemTime& t, bool zoneKnown, std::int32_t offsetMinutes) {
    Timestamp stamp{};
    const std::int32_t offset = zoneKnown ? offsetMinutes : -2047;
    put16(stamp.data(), static_cast<std::uint16_t>(0x1000 | (static_cast<std::uint32_t>(offset) & 0xFFF)));
    put16(stamp.data() + 2, static_cast<std::uint16_t>(t.year));
    stamp[4] = static_cast<unsigned char>(t.month);
    stamp[5] = static_cast<unsigned char>(t.day);
    stamp[6] = static_cast<unsigned char>(t.hour);
    stamp[7] = static_cast<unsigned char>(t.minute);
    stamp[8] = static_cast<unsigned char>(t.second);
    stamp[9] = static_cast<unsigned char>(t.milliseconds / 10);
    stamp[10] = static_cast<unsigned char>((t.milliseconds % 10) * 10);
    stamp[11] = 0;
    return stamp;
}

Timestamp timestampOfLocal(const vexa::SystemTime& local) {
    tzset();
    const std::int32_t standardOffset = static_cast<std::int32_t>(-timezone / 60);
    std::tm tm{};
    tm.tm_year = local.year - 1900;
    tm.tm_mon = local.month - 1;
    tm.tm_mday = local.day;
    tm.tm_hour = local.hour;
    tm.tm_min = local.minute;
    tm.tm_sec = local.second;
    tm.tm_isdst = -1;
    vexa::SystemTime standard = local;
    if (vexa::daylightState(local) == 2 && mktime(&tm) != static_cast<std::time_t>(-1)) {
        // Daylight saving time is taken out: the fields are local standard time.
        const std::int64_t adjust = static_cast<std::int64_t>(tm.tm_gmtoff / 60) - standardOffset;
        standard = vexa::fieldsFromTicks(vexa::ticksFromFields(local) - adjust * 60 * vexa::kTicksPerSecond);
    }
    return makeTimestamp(standard, true, standardOffset);
}

Timestamp timestampNow() { return timestampOf(vexa::currentEngineTime()); }

Timestamp timestampOf(const vexa::EngineTime& time) {
    return timestampOfLocal(vexa::engineTimeToLocalSystemTime(time));
}

bool timestampToUnix(const unsigned char* stamp, std::int64_t& seconds) {
    const std::uint16_t typeZone = get16(stamp);
    vexa::SystemTime t;
    t.year = get16(stamp + 2);
    t.month = stamp[4];
    t.day = stamp[5];
    t.hour = stamp[6];
    t.minute = stamp[7];
    t.second = stamp[8];
    if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > 31 || t.hour > 23 || t.minute > 59 || t.second > 60)
        return false;
    std::int32_t offset = typeZone & 0xFFF;
    if (offset & 0x800)
        offset -= 0x1000;
    if (offset == -2047)
        offset = 0;
    seconds = vexa::ticksFromFields(t) / vexa::kTicksPerSecond - vexa::kUnixEpochSeconds - offset * 60;
    return true;
}

// ---- identifiers and strings ----

void writeEntityId(unsigned char* field, std::string_view identifier, const unsigned char* suffix) {
    std::memset(field, 0, 32);
    std::memcpy(field + 1, identifier.data(), std::min<std::size_t>(identifier.size(), 23));
    if (suffix)
        std::memcpy(field + 24, suffix, 8);
}

void writeCharset(unsigned char* field) {
    std::memset(field, 0, 64);
    static constexpr char kName[] = "OSTA Compressed Unicode";
    std::memcpy(field + 1, kName, sizeof kName - 1);
}

std::int32_t encodedLength(std::u16string_view text, int compressionId) {
    if (text.empty() || (compressionId != 8 && compressionId != 16))
        return 0;
    return 1 + static_cast<std::int32_t>(text.size()) * (compressionId / 8);
}

std::int32_t encodeIdentifier(std::u16string_view text, int compressionId, unsigned char* out) {
    const std::int32_t length = encodedLength(text, compressionId);
    if (length == 0)
        return 0;
    out[0] = static_cast<unsigned char>(compressionId);
    unsigned char* p = out + 1;
    for (char16_t c : text) {
        if (compressionId == 16)
            *p++ = static_cast<unsigned char>(c >> 8);
        *p++ = static_cast<unsigned char>(c & 0xFF);
    }
    return length;
}

std::int32_t decodeIdentifier(const unsigned char* bytes, std::size_t length, std::u16string& out) {
    out.clear();
    if (length == 0)
        return 0;
    const int id = bytes[0];
    if (id == 8) {
        for (std::size_t i = 1; i < length; ++i)
            out.push_back(bytes[i]);
    } else if (id == 16) {
        for (std::size_t i = 1; i < length; i += 2)
            out.push_back(static_cast<char16_t>((bytes[i] << 8) | (i + 1 < length ? bytes[i + 1] : 0)));
    } else {
        return -1;
    }
    return static_cast<std::int32_t>(out.size());
}

void writeDString(unsigned char* field, std::size_t size, std::u16string_view text, int compressionId) {
    std::memset(field, 0, size);
    if (text.empty() || (compressionId != 8 && compressionId != 16) || size < 5)
        return;
    const std::size_t width = static_cast<std::size_t>(compressionId / 8);
    std::size_t stored = 1 + width * text.size() + 1;
    if (stored > size - 2) {
        text = text.substr(0, (size - 4) / width);
        stored = size - 2;
    }
    encodeIdentifier(text, compressionId, field);
    field[size - 1] = static_cast<unsigned char>(stored - 1);
}

std::u16string readDString(const unsigned char* field, std::size_t size) {
    std::u16string text;
    const std::size_t length = field[size - 1];
    if (length == 0 || length > size - 1)
        return text;
    if (decodeIdentifier(field, length, text) < 0)
        text.clear();
    return text;
}

// ---- partition readers ----

IBlockSource* CPartitionReaders::readerAt(std::int32_t index) const {
    if (index == -1)
        return m_default;
    if (index < 0 || static_cast<std::size_t>(index) >= m_readers.size())
        return nullptr;
    return m_readers[static_cast<std::size_t>(index)];
}

std::unique_ptr<unsigned char[]> readWholeBlocks(const CPartitionReaders& readers, std::int32_t index,
                                                 std::int64_t first, std::int64_t length) {
    IBlockSource* reader = readers.readerAt(index);
    if (!reader)
        return nullptr;
    const std::int64_t blockSize = reader->getBlockSize();
    const std::int64_t blocks = (length + blockSize - 1) / blockSize;
    std::unique_ptr<unsigned char[]> data(new unsigned char[static_cast<std::size_t>(std::max<std::int64_t>(blocks, 1) * blockSize)]);
    reader->read(first, data.get(), blocks);  // an exception frees the array on its way out
    return data;
}

}  // namespace fs::udf
