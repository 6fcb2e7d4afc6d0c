// The Base64 output filter: encodes bytes as they arrive and ends each text with a zero byte.
#include "zimra/CBase64OutStream.h"
#include "zimra/Base64.h"

#include <algorithm>
#include <array>

#include "zimra/CInvalidArgError.h"

namespace zimra {

namespace {

// The two characters of every 12-bit value, so that three bytes take two lookups.
constexpr std::array<char, 2 * 4096> makePairs() {
    std::array<char, 2 * 4096> pairs{};
    for (int v = 0; v < 4096; ++v) {
        pairs[2 * v] = kBase64Alphabet[v >> 6];
        pairs[2 * v + 1] = kBase64Alphabet[v & 63];
    }
    return pairs;
}

constexpr std::array<char, 2 * 4096> kPairs = makePairs();

// Bytes encoded per write to the target: small enough to stay in the cache.
constexpr int64_t kGroupsPerWrite = 1 << 14;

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
        text[0] = kBase64Alphabet[bytes[i] >> 2];
        text[1] = kBase64Alphabet[(bytes[i] & 3) << 4];
    } else if (left == 2) {
        text[0] = kBase64Alphabet[bytes[i] >> 2];
        text[1] = kBase64Alphabet[((bytes[i] & 3) << 4) | (bytes[i + 1] >> 4)];
        text[2] = kBase64Alphabet[(bytes[i + 1] & 15) << 2];
    }
}

CBase64OutStream::CBase64OutStream(const P<IOutStream>& target) : target(target) {}

CBase64OutStream::~CBase64OutStream() {
    // A destructor must not throw: a target that fails (or was closed) here loses only the end of the text.
    if (open) {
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

// n is a multiple of 3.
void CBase64OutStream::encodeGroups(const uint8_t* bytes, int64_t n) {
    while (n > 0) {
        const int64_t part = std::min(n, 3 * kGroupsPerWrite);
        text.resize(static_cast<size_t>(part / 3 * 4));
        encode(bytes, part, text.data());
        target->writeFully(text.data(), static_cast<int32_t>(text.size()));
        bytes += part;
        n -= part;
    }
}

void CBase64OutStream::writeFully(const void* source, int32_t n) {
    if (n < 0)
        throw CInvalidArgError(String("n"), String());
    if (n == 0)
        return;
    open = true;
    const auto* bytes = static_cast<const uint8_t*>(source);
    if (carryCount > 0) {
        while (carryCount < 3 && n > 0) {
            carry[carryCount++] = *bytes++;
            --n;
        }
        if (carryCount < 3)
            return;
        encodeGroups(carry, 3);
        carryCount = 0;
    }
    const int32_t whole = n / 3 * 3;
    encodeGroups(bytes, whole);
    for (int32_t i = whole; i < n; ++i)
        carry[carryCount++] = bytes[i];
}

int32_t CBase64OutStream::write(const void* source, int32_t n) {
    writeFully(source, n);
    return n;
}

void CBase64OutStream::flush() {
    if (open) {
        char end[4] = {};
        encode(carry, carryCount, end);
        const int32_t length = static_cast<int32_t>(encodedLength(carryCount));
        end[length] = 0;
        target->writeFully(end, length + 1);
        carryCount = 0;
        open = false;
    }
    target->flush();
}

}  // namespace zimra
