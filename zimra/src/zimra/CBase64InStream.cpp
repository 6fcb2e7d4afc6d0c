// The Base64 input filter: decodes the whole Base64 text of its source on the first read.
#include "zimra/CBase64InStream.h"

#include <array>
#include <cstring>

#include "zimra/CInvalidArgError.h"
#include "zimra/CMemoryBlock.h"
#include "zimra/CStreamError.h"
#include "zimra/Create.h"

namespace zimra {

namespace {

constexpr uint32_t kInvalid = 0x01000000;  // above every 24-bit group

// The value of each text byte shifted to its place in a 24-bit group, one table per place; bytes outside
// the alphabet carry kInvalid, so one OR of four lookups both decodes and checks a group.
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

constexpr int32_t kCopyBuffer = 1 << 16;

}  // namespace

int64_t CBase64InStream::decode(const uint8_t* text, int64_t length, uint8_t* bytes) {
    // Padding is accepted at the end only, and only where it completes the last group of four.
    int64_t padding = 0;
    while (padding < 2 && length > 0 && text[length - 1] == '=') {
        --length;
        ++padding;
    }
    const int64_t tail = length % 4;
    if (tail == 1 || (padding > 0 && (tail + padding) != 4))
        return -1;

    uint8_t* out = bytes;
    uint32_t invalid = 0;
    int64_t i = 0;
    for (; i + 4 <= length; i += 4) {
        const uint32_t group = kPlace0[text[i]] | kPlace1[text[i + 1]] | kPlace2[text[i + 2]] | kPlace3[text[i + 3]];
        invalid |= group;
        out[0] = static_cast<uint8_t>(group >> 16);
        out[1] = static_cast<uint8_t>(group >> 8);
        out[2] = static_cast<uint8_t>(group);
        out += 3;
    }
    if (tail == 2) {
        const uint32_t group = kPlace0[text[i]] | kPlace1[text[i + 1]];
        invalid |= group;
        *out++ = static_cast<uint8_t>(group >> 16);
    } else if (tail == 3) {
        const uint32_t group = kPlace0[text[i]] | kPlace1[text[i + 1]] | kPlace2[text[i + 2]];
        invalid |= group;
        *out++ = static_cast<uint8_t>(group >> 16);
        *out++ = static_cast<uint8_t>(group >> 8);
    }
    if (invalid & kInvalid)
        return -1;
    return out - bytes;
}

CBase64InStream::CBase64InStream(const P<IInStream>& source)
    : source(source), decoded(create<CMemoryIOStream>()) {}

CBase64InStream::~CBase64InStream() = default;

int64_t CBase64InStream::getPosition() { return position; }
int64_t CBase64InStream::getSize() { return -1; }
bool CBase64InStream::isClosed() { return source->isClosed(); }
void CBase64InStream::close() { source->close(); }
P<IURI> CBase64InStream::getURI() { return source->getURI(); }

bool CBase64InStream::isEndOfStream() {
    return source->isEndOfStream() && decoded->isEndOfStream();
}

void CBase64InStream::decodeSource() {
    decoded->clear();

    // Take in the rest of the source; its size, where known, saves the regrowth.
    P<IMemoryBlock> textBlock = create<CMemoryBlock>();
    const int64_t size = source->getSize();
    const int64_t at = source->getPosition();
    if (size > 0 && at >= 0 && size > at)
        textBlock->reserve(static_cast<int32_t>(size - at < INT32_MAX ? size - at : INT32_MAX));
    P<CMemoryIOStream> textStream = create<CMemoryIOStream>(textBlock);
    textStream->copyFrom(*source, nullptr, kCopyBuffer);

    const uint8_t* text = textBlock->getData();
    int64_t length = textBlock->getSize();
    if (const void* zero = length > 0 ? std::memchr(text, 0, static_cast<size_t>(length)) : nullptr)
        length = static_cast<const uint8_t*>(zero) - text;

    P<IMemoryBlock> out = decoded->getMemoryBlock();
    out->setSize(static_cast<int32_t>(decodedLength(length)));
    const int64_t count = decode(text, length, out->getData());
    if (count < 0) {
        decoded->clear();
        P<IURI> uri = source->getURI();
        throw CStreamError(String("Invalid Base64 text."), uri.get());
    }
    out->setSize(static_cast<int32_t>(count));
    decoded->seek(0);
}

int32_t CBase64InStream::take(void* destination, int32_t n) {
    if (n < 0)
        throw CInvalidArgError(String("n"), String());
    auto* out = static_cast<uint8_t*>(destination);
    int32_t total = 0;
    while (n > 0 && !isEndOfStream()) {
        if (decoded->isEndOfStream())
            decodeSource();
        const int32_t k = out ? decoded->read(out, n) : decoded->skip(n);
        if (k == 0)
            break;
        total += k;
        n -= k;
        if (out)
            out += k;
    }
    position += total;
    return total;
}

int32_t CBase64InStream::read(void* destination, int32_t n) {
    if (!destination && n > 0)
        throw CInvalidArgError(String("destination"), String("read"));
    return take(destination, n);
}

void CBase64InStream::readFully(void* destination, int32_t n) { read(destination, n); }
int32_t CBase64InStream::readSome(void* destination, int32_t n) { return read(destination, n); }
int32_t CBase64InStream::skip(int32_t n) { return take(nullptr, n); }
void CBase64InStream::skipFully(int32_t n) { skip(n); }
int32_t CBase64InStream::skipSome(int32_t n) { return skip(n); }

}  // namespace zimra
