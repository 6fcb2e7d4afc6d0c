// The Base64 input filter: decodes its source's text piece by piece, up to a zero byte or the end.
#include "zimra/CBase64InStream.h"

#include <array>
#include <chrono>
#include <cstring>
#include <thread>

#include "zimra/CException.h"
#include "zimra/CInvalidArgError.h"
#include "zimra/CStreamError.h"

namespace zimra {

namespace {

constexpr uint32_t kInvalid = 0x01000000;  // above every 24-bit group

// The value of each text byte shifted to its place in a 24-bit group, one table per place; bytes outside
// the alphabet (padding included) carry kInvalid, so one OR of four lookups both decodes and checks a group.
constexpr std::array<uint32_t, 256> makeTable(int shift) {
    std::array<uint32_t, 256> table{};
    for (int c = 0; c < 256; ++c) {
        int value = -1;
        if (c >= 'A' && c <= 'Z')
            value = c - 'A';
        else if (c >= 'a' && c <= 'z')
            value = c - 'a' + 26;
        else if (c >= '0' && c <= '9')
            value = c - '0' + 52;
        else if (c == '+')
            value = 62;
        else if (c == '/')
            value = 63;
        table[static_cast<size_t>(c)] = value < 0 ? kInvalid : static_cast<uint32_t>(value) << shift;
    }
    return table;
}

constexpr std::array<uint32_t, 256> kPlace0 = makeTable(18);
constexpr std::array<uint32_t, 256> kPlace1 = makeTable(12);
constexpr std::array<uint32_t, 256> kPlace2 = makeTable(6);
constexpr std::array<uint32_t, 256> kPlace3 = makeTable(0);

// Text read from the source at a time: small enough to stay in the cache.
constexpr int32_t kTextChunk = 1 << 16;

void waitForProducer() {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

}  // namespace

CBase64InStream::CBase64InStream(const P<IInStream>& source)
    : source(source), textChunk(kTextChunk), decoded(kTextChunk / 4 * 3 + 4) {}

CBase64InStream::~CBase64InStream() = default;

int64_t CBase64InStream::getPosition() { return position; }
int64_t CBase64InStream::getSize() { return -1; }
bool CBase64InStream::isClosed() { return source->isClosed(); }
void CBase64InStream::close() { source->close(); }
P<IURI> CBase64InStream::getURI() { return source->getURI(); }

bool CBase64InStream::isEndOfStream() {
    return decodedStart == decodedEnd && carryCount == 0 && padding == 0 && source->isEndOfStream();
}

void CBase64InStream::fail() {
    carryCount = 0;
    padding = 0;
    P<IURI> uri = source->getURI();
    throw CStreamError(String("Invalid Base64 text."), uri.get());
}

size_t CBase64InStream::decodeText(const uint8_t* text, size_t length, uint8_t* out) {
    // Padding may only end the text: once it began, nothing but padding may follow.
    const void* firstPad = std::memchr(text, '=', length);
    const size_t dataLength = firstPad ? static_cast<size_t>(static_cast<const uint8_t*>(firstPad) - text) : length;
    if (padding > 0 && dataLength > 0)
        fail();

    uint8_t* const start = out;
    uint32_t invalid = 0;
    size_t i = 0;
    while (carryCount > 0 && carryCount < 4 && i < dataLength) {
        carry[carryCount++] = text[i++];
        if (carryCount == 4) {
            const uint32_t group = kPlace0[carry[0]] | kPlace1[carry[1]] | kPlace2[carry[2]] | kPlace3[carry[3]];
            invalid |= group;
            out[0] = static_cast<uint8_t>(group >> 16);
            out[1] = static_cast<uint8_t>(group >> 8);
            out[2] = static_cast<uint8_t>(group);
            out += 3;
            carryCount = 0;
        }
    }
    for (; i + 4 <= dataLength; i += 4) {
        const uint32_t group = kPlace0[text[i]] | kPlace1[text[i + 1]] | kPlace2[text[i + 2]] | kPlace3[text[i + 3]];
        invalid |= group;
        out[0] = static_cast<uint8_t>(group >> 16);
        out[1] = static_cast<uint8_t>(group >> 8);
        out[2] = static_cast<uint8_t>(group);
        out += 3;
    }
    while (i < dataLength && carryCount < 4)
        carry[carryCount++] = text[i++];
    for (; i < length; ++i) {
        if (text[i] != '=' || ++padding > 2)
            fail();
    }
    if (invalid & kInvalid)
        fail();
    return static_cast<size_t>(out - start);
}

size_t CBase64InStream::finishText(uint8_t* out) {
    const int32_t tail = carryCount;
    if (tail == 1 || (padding > 0 && tail + padding != 4))
        fail();
    size_t produced = 0;
    if (tail >= 2) {
        const uint32_t group = kPlace0[carry[0]] | kPlace1[carry[1]] | (tail == 3 ? kPlace2[carry[2]] : 0);
        if (group & kInvalid)
            fail();
        out[produced++] = static_cast<uint8_t>(group >> 16);
        if (tail == 3)
            out[produced++] = static_cast<uint8_t>(group >> 8);
    }
    carryCount = 0;
    padding = 0;
    return produced;
}

void CBase64InStream::drainSource() {
    while (!source->isEndOfStream()) {
        if (source->skip(kTextChunk) == 0)
            waitForProducer();
    }
}

void CBase64InStream::decodeMore() {
    decodedStart = decodedEnd = 0;
    while (decodedEnd == 0) {
        if (source->isEndOfStream()) {
            if (carryCount > 0 || padding > 0)
                decodedEnd = finishText(decoded.data());
            return;
        }
        const int32_t got = source->read(textChunk.data(), kTextChunk);
        if (got < 0)
            throw CException(String("Input stream read error"), String(""));
        if (got == 0) {
            waitForProducer();
            continue;
        }
        const void* zero = std::memchr(textChunk.data(), 0, static_cast<size_t>(got));
        const size_t length = zero ? static_cast<size_t>(static_cast<const uint8_t*>(zero) - textChunk.data())
                                   : static_cast<size_t>(got);
        // The bytes count only once the whole piece decoded: a fault delivers nothing of it.
        size_t produced = decodeText(textChunk.data(), length, decoded.data());
        if (zero || source->isEndOfStream())
            produced += finishText(decoded.data() + produced);
        decodedEnd = produced;
        if (zero) {
            drainSource();
            return;
        }
    }
}

int32_t CBase64InStream::take(uint8_t* destination, int32_t n) {
    if (n < 0)
        throw CInvalidArgError(String("n"), String());
    int32_t total = 0;
    while (n > 0) {
        if (decodedStart == decodedEnd) {
            if (isEndOfStream())
                break;
            decodeMore();
            if (decodedStart == decodedEnd)
                break;
        }
        const int32_t k = static_cast<int32_t>(std::min<size_t>(static_cast<size_t>(n), decodedEnd - decodedStart));
        if (destination) {
            std::memcpy(destination, decoded.data() + decodedStart, static_cast<size_t>(k));
            destination += k;
        }
        decodedStart += static_cast<size_t>(k);
        total += k;
        n -= k;
    }
    position += total;
    return total;
}

int32_t CBase64InStream::read(void* destination, int32_t n) {
    if (!destination && n > 0)
        throw CInvalidArgError(String("destination"), String("read"));
    return take(static_cast<uint8_t*>(destination), n);
}

void CBase64InStream::readFully(void* destination, int32_t n) { read(destination, n); }
int32_t CBase64InStream::readSome(void* destination, int32_t n) { return read(destination, n); }
int32_t CBase64InStream::skip(int32_t n) { return take(nullptr, n); }
void CBase64InStream::skipFully(int32_t n) { skip(n); }
int32_t CBase64InStream::skipSome(int32_t n) { return skip(n); }

}  // namespace zimra
