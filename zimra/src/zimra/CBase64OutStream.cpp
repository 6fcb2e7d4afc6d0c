// The Base64 output filter: collects bytes and writes them as one unpadded Base64 text.
#include "zimra/CBase64OutStream.h"

#include <array>
#include <memory>

#include "zimra/CMemoryBlock.h"
#include "zimra/Create.h"

namespace zimra {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The two characters of every 12-bit value, so that three bytes take two lookups.
constexpr std::array<char, 2 * 4096> makePairs() {
    std::array<char, 2 * 4096> pairs{};
    for (int v = 0; v < 4096; ++v) {
        pairs[2 * v] = kAlphabet[v >> 6];
        pairs[2 * v + 1] = kAlphabet[v & 63];
    }
    return pairs;
}

constexpr std::array<char, 2 * 4096> kPairs = makePairs();

}  // namespace

void CBase64OutStream::encode(const uint8_t* bytes, int64_t n, char* text) {
    int64_t i = 0;
    for (; i + 3 <= n; i += 3) {
        const uint32_t group = (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
        const char* high = &kPairs[2 * (group >> 12)];
        const char* low = &kPairs[2 * (group & 0xFFF)];
        text[0] = high[0];
        text[1] = high[1];
        text[2] = low[0];
        text[3] = low[1];
        text += 4;
    }
    const int64_t left = n - i;
    if (left == 1) {
        text[0] = kAlphabet[bytes[i] >> 2];
        text[1] = kAlphabet[(bytes[i] & 3) << 4];
    } else if (left == 2) {
        text[0] = kAlphabet[bytes[i] >> 2];
        text[1] = kAlphabet[((bytes[i] & 3) << 4) | (bytes[i + 1] >> 4)];
        text[2] = kAlphabet[(bytes[i + 1] & 15) << 2];
    }
}

CBase64OutStream::CBase64OutStream(const P<IOutStream>& target)
    : target(target), collected(create<CMemoryIOStream>()) {}

CBase64OutStream::~CBase64OutStream() {
    // A destructor must not throw: a target that fails (or was closed) here loses only the last flush.
    if (pending) {
        try {
            flush();
        } catch (...) {
        }
    }
}

int64_t CBase64OutStream::getPosition() { return target->getPosition(); }
int64_t CBase64OutStream::getSize() { return target->getSize(); }
bool CBase64OutStream::isClosed() { return target->isClosed(); }
void CBase64OutStream::close() { target->close(); }
P<IURI> CBase64OutStream::getURI() { return target->getURI(); }

void CBase64OutStream::writeFully(const void* source, int32_t n) {
    collected->writeFully(source, n);
    if (n > 0)
        pending = true;
}

int32_t CBase64OutStream::write(const void* source, int32_t n) {
    writeFully(source, n);
    return n;
}

void CBase64OutStream::flush() {
    if (pending) {
        P<IMemoryBlock> block = collected->getMemoryBlock();
        const int64_t n = block->getSize();
        const int64_t length = encodedLength(n);
        std::unique_ptr<char[]> text(new char[static_cast<size_t>(length + 1)]);
        encode(block->getData(), n, text.get());
        text[static_cast<size_t>(length)] = 0;
        // The text of a block near 2 GiB outgrows one write.
        for (int64_t done = 0; done < length + 1;) {
            const int32_t part = static_cast<int32_t>(length + 1 - done < INT32_MAX ? length + 1 - done : INT32_MAX);
            target->writeFully(text.get() + done, part);
            done += part;
        }
        pending = false;
    }
    target->flush();
}

}  // namespace zimra
