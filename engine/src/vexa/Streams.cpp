// The stream objects our engine manager makes: memory, zeros, ranges, concatenations, guards, deferred.
#include "Streams.h"

#include "vexa/CFileReadStream.h"
#include "vexa/EngineCodes.h"
#include "vexa/LastError.h"
#include "vexa/TextCodec.h"

#include <algorithm>
#include <cstring>

namespace vexa {

bool positionStream(IReadStream* stream, std::uint64_t target) {
    const std::uint64_t current = stream->getPosition();
    if (target == current)
        return true;
    if (target > current)
        return stream->skip(target - current);
    if (!stream->rewind())
        return false;
    return target == 0 || stream->skip(target);
}

// Reads up to n bytes from stream into out, going on after short reads; stops early only
// where the stream gives nothing more. Answers the count read.
static std::uint64_t readUpTo(IReadStream* stream, unsigned char* out, std::uint64_t n) {
    std::uint64_t done = 0;
    while (done < n) {
        const std::uint32_t got = stream->read(out + done, static_cast<std::uint32_t>(n - done));
        if (got == 0)
            break;
        done += got;
    }
    return done;
}

// ---- memory ----

CMemoryStream::CMemoryStream(const void* data, std::uint64_t length, void* ownedBlock, BlockRelease release)
    : m_data(static_cast<const unsigned char*>(data)), m_length(length), m_ownedBlock(ownedBlock),
      m_release(release) {}

CMemoryStream::~CMemoryStream() {
    if (m_ownedBlock && m_release)
        m_release(m_ownedBlock);
}

std::uint32_t CMemoryStream::read(void* buffer, std::uint32_t length) {
    const std::uint64_t n = std::min<std::uint64_t>(length, m_length - m_position);
    if (n)
        std::memcpy(buffer, m_data + m_position, n);
    m_position += n;
    return static_cast<std::uint32_t>(n);
}

bool CMemoryStream::skip(std::uint64_t length) {
    if (length > m_length - m_position)
        return false;
    m_position += length;
    return true;
}

// ---- zeros ----

std::uint32_t CZeroStream::read(void* buffer, std::uint32_t length) {
    const std::uint64_t n = std::min<std::uint64_t>(length, m_length - m_position);
    if (n)
        std::memset(buffer, 0, n);
    m_position += n;
    return static_cast<std::uint32_t>(n);
}

bool CZeroStream::skip(std::uint64_t length) {
    if (length > m_length - m_position)
        return false;
    m_position += length;
    return true;
}

// ---- a range of another stream ----

CSubStream::CSubStream(IReadStream* parent, std::uint64_t offset, std::uint64_t length)
    : m_parent(CPtr<IReadStream>::retain(parent)), m_offset(offset), m_length(length) {}

std::uint32_t CSubStream::read(void* buffer, std::uint32_t length) {
    if (m_failed)
        return 0;
    const std::uint64_t n = std::min<std::uint64_t>(length, m_length - m_position);
    if (n == 0)
        return 0;
    if (!positionStream(m_parent.get(), m_offset + m_position)) {
        m_failed = true;
        return 0;
    }
    const std::uint64_t done = readUpTo(m_parent.get(), static_cast<unsigned char*>(buffer), n);
    m_position += done;
    if (done < n)
        m_failed = true;
    return static_cast<std::uint32_t>(done);
}

bool CSubStream::skip(std::uint64_t length) {
    if (length > m_length - m_position)
        return false;
    m_position += length;
    return true;
}

// ---- concatenation ----

CConcatStream::CConcatStream(IReadStream* const* streams, std::uint32_t count) {
    m_parts.reserve(count);
    m_ends.reserve(count);
    std::uint64_t end = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        end += streams[i]->getSize();
        m_parts.push_back(CPtr<IReadStream>::retain(streams[i]));
        m_ends.push_back(end);
    }
}

void CConcatStream::seekPart() {
    // Parts are visited in order while reading; a skip or rewind looks the part up again.
    if (m_part < m_parts.size() && m_position < m_ends[m_part] &&
        (m_part == 0 || m_position >= m_ends[m_part - 1]))
        return;
    m_part = static_cast<std::size_t>(std::upper_bound(m_ends.begin(), m_ends.end(), m_position) - m_ends.begin());
    m_partPositioned = false;
}

std::uint32_t CConcatStream::read(void* buffer, std::uint32_t length) {
    auto* out = static_cast<unsigned char*>(buffer);
    std::uint32_t done = 0;
    while (done < length && !m_failed) {
        seekPart();
        if (m_part >= m_parts.size())
            break;
        IReadStream* part = m_parts[m_part].get();
        const std::uint64_t start = m_part ? m_ends[m_part - 1] : 0;
        if (!m_partPositioned) {
            // A part may appear in several images, so never trust where it stands.
            if (!positionStream(part, m_position - start)) {
                m_failed = true;
                break;
            }
            m_partPositioned = true;
        }
        const std::uint64_t want = std::min<std::uint64_t>(length - done, m_ends[m_part] - m_position);
        const std::uint32_t got = part->read(out + done, static_cast<std::uint32_t>(want));
        done += got;
        m_position += got;
        if (got < want) {
            // A part that delivers less than its size would shift everything after it.
            m_failed = true;
            break;
        }
        if (m_position == m_ends[m_part]) {
            ++m_part;
            m_partPositioned = false;
        }
    }
    return done;
}

bool CConcatStream::skip(std::uint64_t length) {
    if (length > getSize() - m_position)
        return false;
    if (length) {
        m_position += length;
        m_partPositioned = false;
    }
    return true;
}

bool CConcatStream::rewind() {
    m_position = 0;
    m_part = 0;
    m_partPositioned = false;
    m_failed = false;
    return true;
}

// ---- guarded file data ----

// The padding zeros are written directly; the zero stream the caller offers is not kept, since
// an image holds one guarded stream per file.
CGuardedStream::CGuardedStream(IReadStream* file, IReadStream*, std::int32_t mode, IVolumeContext* context)
    : m_file(CPtr<IReadStream>::retain(file)), m_context(CPtr<IVolumeContext>::retain(context)), m_mode(mode),
      m_size(file->getSize()) {}

void CGuardedStream::reportFailure(std::uint64_t position) {
    if (m_reported)
        return;
    m_reported = true;
    const std::int32_t code = code::SourceFileUnreadable;
    CPtr<IMessageParameters> parameters;
    if (m_context)
        parameters = CPtr<IMessageParameters>::adopt(m_context->createParameters());
    if (parameters) {
        parameters->set("POSITION", static_cast<std::int64_t>(position), 1);
        parameters->set("SIZE", static_cast<std::int64_t>(m_size), 1);
        if (auto* file = query<CFileReadStream>(m_file.get(), CFileReadStream::kPrivateId)) {
            parameters->setText("PATH", file->path().c_str(), 1);
            parameters->set("ERRNO", file->failureErrno(), 1);
            const std::string reason = file->failureReason();
            if (!reason.empty())
                parameters->setText("REASON", reason.c_str(), 1);
            file->Release();
        }
    }
    const std::int32_t severity = m_mode == guard::PadWithZeros ? msg::SeverityWarning : msg::SeverityError;
    if (m_context && !m_context->isMuted(code))
        m_context->report(msg::CategoryFilesystem, severity, code, parameters.get());
    setLastError(code, parameters.get());
}

std::uint32_t CGuardedStream::read(void* buffer, std::uint32_t length) {
    if (m_failed)
        return 0;
    const std::uint64_t n = std::min<std::uint64_t>(length, m_size - m_position);
    auto* out = static_cast<unsigned char*>(buffer);
    std::uint64_t done = 0;
    if (!m_padding) {
        if (positionStream(m_file.get(), m_position)) {
            done = readUpTo(m_file.get(), out, n);
        }
        if (done < n) {
            m_padding = true;
            reportFailure(m_position + done);
            if (m_mode != guard::PadWithZeros) {
                m_failed = true;
                m_position += done;
                return static_cast<std::uint32_t>(done);
            }
        }
    }
    if (done < n)
        std::memset(out + done, 0, n - done);
    m_position += n;
    return static_cast<std::uint32_t>(n);
}

bool CGuardedStream::skip(std::uint64_t length) {
    if (length > m_size - m_position)
        return false;
    m_position += length;
    return true;
}

bool CGuardedStream::rewind() {
    m_position = 0;
    m_failed = false;
    m_padding = false;
    return true;
}

// ---- deferred ----

CDeferredStream::CDeferredStream(DeferredProducer producer, DeferredRelease release, void* context,
                                 std::uint64_t size)
    : m_producer(producer), m_release(release), m_context(context), m_size(size) {}

CDeferredStream::~CDeferredStream() { releaseProduced(); }

void CDeferredStream::releaseProduced() {
    if (IReadStream* produced = std::exchange(m_produced, nullptr)) {
        if (m_release)
            m_release(produced, m_context);
        else
            produced->Release();
    }
}

bool CDeferredStream::produce() {
    if (m_produced)
        return true;
    m_produced = m_producer ? m_producer(m_context) : nullptr;
    if (!m_produced || m_produced->getSize() != m_size) {
        // A stream of another size would shift everything placed after it.
        releaseProduced();
        m_failed = true;
        setLastError(code::DeferredStreamFailed);
        return false;
    }
    return true;
}

std::uint32_t CDeferredStream::read(void* buffer, std::uint32_t length) {
    if (m_failed)
        return 0;
    const std::uint64_t n = std::min<std::uint64_t>(length, m_size - m_position);
    if (n == 0)
        return 0;
    if (!produce())
        return 0;
    if (!positionStream(m_produced, m_position)) {
        m_failed = true;
        return 0;
    }
    const std::uint64_t done = readUpTo(m_produced, static_cast<unsigned char*>(buffer), n);
    m_position += done;
    if (done < n)
        m_failed = true;
    else if (m_position == m_size)
        releaseProduced();  // read through: the producer's buffer is no longer needed
    return static_cast<std::uint32_t>(done);
}

bool CDeferredStream::skip(std::uint64_t length) {
    if (length > m_size - m_position)
        return false;
    m_position += length;
    return true;
}

bool CDeferredStream::rewind() {
    m_position = 0;
    m_failed = false;
    return true;
}

}  // namespace vexa

namespace vexa {

// ---- bytes of a block read stream ----

CBlockStreamReader::CBlockStreamReader(IBlockReadStream* blocks, std::int32_t bufferBlocks)
    : m_blocks(CPtr<IBlockReadStream>::retain(blocks)),
      m_blockSize(static_cast<std::uint64_t>(std::max<std::int64_t>(blocks->getBlockSize(), 1))),
      m_size(blocks->getSize()),
      m_bufferBlocks(std::max<std::int32_t>(bufferBlocks, 1)) {}

// Loads the blocks around the position; the block stream is only moved back by rewinding.
bool CBlockStreamReader::fill() {
    const std::int64_t wanted = static_cast<std::int64_t>(m_position / m_blockSize);
    const std::int64_t at = m_blocks->getPosition();
    if (wanted < at) {
        if (!m_blocks->rewind())
            return false;
    }
    const std::int64_t ahead = wanted - m_blocks->getPosition();
    if (ahead > 0 && !m_blocks->skipBlocks(ahead))
        return false;
    const std::int64_t left = static_cast<std::int64_t>((m_size + m_blockSize - 1) / m_blockSize) - wanted;
    const std::int64_t count = std::min(m_bufferBlocks, left);
    if (count <= 0)
        return false;
    m_buffer.resize(static_cast<std::size_t>(count) * m_blockSize);
    const std::uint64_t got = m_blocks->readBlocks(m_buffer.data(), count);
    if (got == 0)
        return false;
    m_bufferStart = static_cast<std::uint64_t>(wanted) * m_blockSize;
    m_bufferLength = std::min<std::uint64_t>(got, m_buffer.size());
    return true;
}

std::uint32_t CBlockStreamReader::read(void* buffer, std::uint32_t length) {
    auto* out = static_cast<unsigned char*>(buffer);
    std::uint64_t want = std::min<std::uint64_t>(length, m_size - std::min(m_size, m_position));
    std::uint64_t done = 0;
    while (done < want && !m_failed) {
        if (m_position < m_bufferStart || m_position >= m_bufferStart + m_bufferLength) {
            if (!fill()) {
                m_failed = true;
                break;
            }
        }
        const std::uint64_t offset = m_position - m_bufferStart;
        const std::uint64_t n = std::min(want - done, m_bufferLength - offset);
        std::memcpy(out + done, m_buffer.data() + offset, static_cast<std::size_t>(n));
        done += n;
        m_position += n;
    }
    return static_cast<std::uint32_t>(done);
}

bool CBlockStreamReader::skip(std::uint64_t length) {
    if (length > m_size - m_position)
        return false;
    m_position += length;
    return true;
}

bool CBlockStreamReader::rewind() {
    m_position = 0;
    m_failed = false;
    return true;
}

IReadStream* makeBlockStreamReader(IBlockReadStream* blocks, std::int32_t bufferBlocks, IVolumeContext*) {
    if (!blocks)
        return nullptr;
    return new CBlockStreamReader(blocks, bufferBlocks);
}

}  // namespace vexa
