// Fuzz target: arbitrary bytes read as the message framing of the framework's pipes, arriving in arbitrary
// pieces, with reads and availability checks of arbitrary sizes; and messages framed and read back whole.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "zimra/CException.h"
#include "zimra/posix/CPipeFrameReader.h"

namespace {

using zimra::posix::CPipeFrameReader;

// Serves the bytes in pieces whose sizes the input chooses; its end is the peer's end.
class PieceSource : public zimra::posix::IPipeByteSource {
public:
    PieceSource(const uint8_t* data, size_t size, const uint8_t* pieces, size_t pieceCount)
        : data(data), size(size), pieces(pieces), pieceCount(pieceCount) {}

    long receive(void* buffer, size_t n, bool wait) override {
        if (position == size)
            return 0;
        size_t ready = arrived - position;
        if (ready == 0) {
            if (!wait) {
                // Nothing has arrived yet; the next look finds the next piece.
                arriveNext();
                errno = EAGAIN;
                return -1;
            }
            arriveNext();
            ready = arrived - position;
        }
        const size_t count = n < ready ? n : ready;
        std::memcpy(buffer, data + position, count);
        position += count;
        return static_cast<long>(count);
    }
    int64_t queued() override { return static_cast<int64_t>(arrived - position); }
    size_t left() const { return size - position; }

private:
    void arriveNext() {
        const size_t piece = pieceCount ? 1 + pieces[next++ % pieceCount] : size;
        arrived = arrived + piece < size ? arrived + piece : size;
    }
    const uint8_t* data;
    size_t size;
    const uint8_t* pieces;
    size_t pieceCount;
    size_t position = 0;
    size_t arrived = 0;
    size_t next = 0;
};

void readArbitraryStream(const uint8_t* data, size_t size) {
    if (size < 4)
        return;
    const size_t pieceCount = data[0] % 16;
    const size_t opCount = data[1] % 32;
    if (size < 2 + pieceCount + opCount)
        return;
    const uint8_t* pieces = data + 2;
    const uint8_t* ops = pieces + pieceCount;
    const uint8_t* stream = ops + opCount;
    const size_t streamSize = size - 2 - pieceCount - opCount;
    PieceSource source(stream, streamSize, pieces, pieceCount);
    CPipeFrameReader reader;
    std::vector<uint8_t> buffer(256);
    for (size_t i = 0; i < opCount * 4 + 1; ++i) {
        const uint8_t op = opCount ? ops[i % opCount] : 0;
        try {
            if (op & 1) {
                const int32_t available = reader.available(source);
                if (available < 0 || static_cast<size_t>(available) > source.left())
                    std::abort();
            } else {
                const int32_t want = op >> 1;
                const size_t before = source.left();
                reader.read(source, buffer.data(), want);
                // Framing bytes aside, a read never takes more than was there.
                if (before - source.left() < static_cast<size_t>(want))
                    std::abort();
            }
        } catch (const zimra::CException&) {
            return;
        }
    }
}

void roundTrip(const uint8_t* data, size_t size) {
    // Cut the input into messages at the zero bytes and frame each one.
    std::vector<std::vector<uint8_t>> messages(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            messages.emplace_back();
        else
            messages.back().push_back(data[i]);
    }
    std::vector<uint8_t> wire;
    std::vector<uint8_t> payload;
    for (const auto& message : messages) {
        uint8_t header[CPipeFrameReader::kHeaderSize];
        CPipeFrameReader::writeHeader(static_cast<uint32_t>(message.size()), header);
        wire.insert(wire.end(), header, header + sizeof header);
        wire.insert(wire.end(), message.begin(), message.end());
        payload.insert(payload.end(), message.begin(), message.end());
    }
    PieceSource source(wire.data(), wire.size(), data, size < 8 ? size : 8);
    CPipeFrameReader reader;
    std::vector<uint8_t> back(payload.size());
    if (!back.empty())
        reader.read(source, back.data(), static_cast<int32_t>(back.size()));
    if (back != payload)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > (1u << 16))
        return 0;
    readArbitraryStream(data, size);
    roundTrip(data, size);
    return 0;
}
