// CD-XA mode 2 sector bodies over plain user data.
#include "fs/CXAReadStream.h"

#include "fs/IsoDefinitions.h"

#include <algorithm>
#include <cstring>

namespace fs {

CXABaseReadStream::CXABaseReadStream(vexa::IReadStream* source, std::int32_t flags, std::int32_t fileNumber)
    : m_source(vexa::CPtr<vexa::IReadStream>::retain(source)), m_flags(flags),
      m_userDataSize((flags & xaflag::Form2) ? 2324 : 2048) {
    unsigned char submode = 0;
    if (flags & xaflag::Form2)
        submode |= 0x20;
    if (flags & xaflag::Video)
        submode |= 0x02;
    if (flags & xaflag::Audio)
        submode |= 0x04;
    if (flags & xaflag::Trigger)
        submode |= 0x10;
    if (flags & xaflag::RealTime)
        submode |= 0x40;
    if (flags & xaflag::Data)
        submode |= 0x08;
    const unsigned char header[4] = {static_cast<unsigned char>(fileNumber), 0, submode, 0};
    std::memcpy(m_subheader, header, 4);
    std::memcpy(m_subheader + 4, header, 4);
    if (!m_source || !m_source->rewind())
        m_failed = true;
}

bool CXABaseReadStream::QueryInterface(vexa::InterfaceId id, void** out) {
    if (id == vexa::iid::ReadStreamAlias)
        id = vexa::iid::ReadStream;
    return CInterface_Impl::QueryInterface(id, out);
}

bool CXABaseReadStream::hasFailed() { return m_failed || !m_source || m_source->hasFailed(); }

std::uint64_t CXABaseReadStream::getSourceSize() { return m_source ? m_source->getSize() : 0; }

std::uint64_t CXABaseReadStream::getSize() {
    const std::uint64_t u = m_userDataSize;
    return (getSourceSize() + u - 1) / u * kSectorSize;
}

CXABaseReadStream::Part CXABaseReadStream::nextPart(std::uint64_t& available) {
    const std::uint64_t p = m_position % kSectorSize;
    const std::uint64_t sector = m_position / kSectorSize;
    const std::uint64_t u = m_userDataSize;
    const std::uint64_t sourceSize = getSourceSize();
    if (p < kSubheaderSize) {
        available = kSubheaderSize - p;
        return Part::Subheader;
    }
    if (p >= u + kSubheaderSize) {
        available = kSectorSize - p;
        return Part::ZerosAfterData;
    }
    const std::uint64_t sectors = (sourceSize + u - 1) / u;
    if (sourceSize % u != 0 && sector == sectors - 1 && p >= sourceSize % u + kSubheaderSize) {
        available = u + kSubheaderSize - p;
        return Part::ZerosPastSource;
    }
    const std::uint64_t sourcePosition = sector * u + (p - kSubheaderSize);
    available = std::min(u - sourcePosition % u, sourceSize - sourcePosition);
    return Part::UserData;
}

std::uint32_t CXABaseReadStream::readSubheader(unsigned char* buffer, std::uint32_t offset, std::uint32_t length) {
    unsigned char header[8];
    std::memcpy(header, m_subheader, 8);
    if (m_position + kSectorSize >= getSize()) {
        // The last sector carries the end marks.
        for (int i : {2, 6}) {
            if (!(m_flags & xaflag::NoEndOfFile))
                header[i] |= 0x80;
            if (m_flags & xaflag::EndOfRecord)
                header[i] |= 0x01;
        }
    }
    std::memcpy(buffer, header + offset, length);
    return length;
}

std::uint32_t CXABaseReadStream::readZerosAfterData(unsigned char* buffer, std::uint32_t length) {
    std::memset(buffer, 0, length);
    return length;
}

std::uint32_t CXABaseReadStream::readZerosPastSource(unsigned char* buffer, std::uint32_t length) {
    std::memset(buffer, 0, length);
    return length;
}

std::uint32_t CXABaseReadStream::readUserData(unsigned char* buffer, std::uint32_t length) {
    const std::uint64_t p = m_position % kSectorSize;
    const std::uint64_t target = (m_position / kSectorSize) * m_userDataSize + (p - kSubheaderSize);
    const std::uint64_t at = m_source->getPosition();
    if (at != target) {
        const bool moved = target > at ? m_source->skip(target - at) : (m_source->rewind() && m_source->skip(target));
        if (!moved)
            return 0;
    }
    return m_source->read(buffer, length);
}

std::uint32_t CXABaseReadStream::read(void* buffer, std::uint32_t length) {
    const std::uint64_t size = getSize();
    std::uint64_t want = std::min<std::uint64_t>(length, size - std::min(size, m_position));
    auto* out = static_cast<unsigned char*>(buffer);
    std::uint32_t done = 0;
    while (want > 0) {
        if (hasFailed())
            break;
        std::uint64_t available = 0;
        const Part part = nextPart(available);
        const auto n = static_cast<std::uint32_t>(std::min(available, want));
        std::uint32_t got = 0;
        switch (part) {
        case Part::Subheader:
            got = readSubheader(out + done, static_cast<std::uint32_t>(m_position % kSectorSize), n);
            break;
        case Part::ZerosAfterData:
            got = readZerosAfterData(out + done, n);
            break;
        case Part::ZerosPastSource:
            got = readZerosPastSource(out + done, n);
            break;
        case Part::UserData:
            got = readUserData(out + done, n);
            if (got == 0) {
                m_failed = true;
                return 0;
            }
            break;
        }
        done += got;
        m_position += got;
        want -= got;
    }
    return done;
}

bool CXABaseReadStream::readExact(void* buffer, std::uint32_t length) {
    if (m_position + length > getSize())
        return false;
    return read(buffer, length) == length;
}

std::uint32_t CXABaseReadStream::skipSubheader(std::uint32_t length) { return length; }
std::uint32_t CXABaseReadStream::skipZerosAfterData(std::uint32_t length) { return length; }
std::uint32_t CXABaseReadStream::skipZerosPastSource(std::uint32_t length) { return length; }
bool CXABaseReadStream::skipUserData(std::uint32_t length) { return m_source->skip(length); }

bool CXABaseReadStream::skip(std::uint64_t length) {
    if (m_position + length > getSize())
        return false;
    while (length > 0) {
        if (hasFailed())
            return true;  // the caller learns of it through hasFailed
        std::uint64_t available = 0;
        const Part part = nextPart(available);
        const auto n = static_cast<std::uint32_t>(std::min(available, length));
        switch (part) {
        case Part::Subheader:
            skipSubheader(n);
            break;
        case Part::ZerosAfterData:
            skipZerosAfterData(n);
            break;
        case Part::ZerosPastSource:
            skipZerosPastSource(n);
            break;
        case Part::UserData: {
            const std::uint64_t p = m_position % kSectorSize;
            const std::uint64_t target = (m_position / kSectorSize) * m_userDataSize + (p - kSubheaderSize);
            if (m_source->getPosition() != target) {
                const std::uint64_t at = m_source->getPosition();
                const bool moved = target > at ? m_source->skip(target - at) : (m_source->rewind() && m_source->skip(target));
                if (!moved) {
                    m_failed = true;
                    return false;
                }
            }
            if (!skipUserData(n)) {
                m_failed = true;
                return false;
            }
            break;
        }
        }
        m_position += n;
        length -= n;
    }
    return true;
}

bool CXABaseReadStream::rewind() {
    m_position = 0;
    m_failed = false;
    return m_source && m_source->rewind();
}

}  // namespace fs
