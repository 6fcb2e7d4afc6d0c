// Fuzz target: arbitrary bytes as a message template in one of four encodings, filled by a few typed pushes.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "zimra/CInvalidArgError.h"
#include "zimra/CInvalidObjectStateError.h"
#include "zimra/CStringFormat.h"
#include "zimra/StringConversion.h"

namespace {

// Input layout: one byte (bits 0-1 the template's encoding, bits 2-5 the number of pushes), then per push
// one type byte and eight value bytes, then the template.
struct Reader {
    const uint8_t* data;
    size_t size;
    size_t at = 0;

    uint8_t byte() { return at < size ? data[at++] : 0; }
    uint64_t word() {
        uint64_t value = 0;
        for (int i = 0; i < 8; ++i)
            value |= uint64_t(byte()) << (8 * i);
        return value;
    }
};

const char16_t* const kTexts[] = {u"", u"abc", u"\u00E4\u20AC\U0001F600", u"%d %s", u"a longer text of some words"};

zimra::String templateOf(const uint8_t* bytes, size_t size, int encoding) {
    const char* text = reinterpret_cast<const char*>(bytes);
    const int32_t length = static_cast<int32_t>(size);
    switch (encoding) {
    case 0: return zimra::fromUTF8(size ? text : "", length);
    case 1: return zimra::fromUTF16(size ? bytes : reinterpret_cast<const uint8_t*>(""), length & ~1);
    case 2: return zimra::fromCodePage(size ? text : "", length);
    default: return zimra::fromLatin1(size ? text : "", length);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > (1u << 16))
        return 0;
    Reader in{data, size};
    const uint8_t head = in.byte();
    const int pushes = (head >> 2) & 0x0F;
    uint8_t types[16];
    uint64_t values[16];
    for (int i = 0; i < pushes; ++i) {
        types[i] = in.byte();
        values[i] = in.word();
    }
    const size_t templateSize = size - in.at;
    try {
        zimra::CStringFormat format(templateOf(data + in.at, templateSize, head & 3));
        for (int i = 0; i < pushes; ++i) {
            const uint64_t v = values[i];
            switch (types[i] % 6) {
            case 0: format.doInt(static_cast<int64_t>(v), true); break;
            case 1: format.doInt(static_cast<int64_t>(v), false); break;
            case 2: {
                double d;
                std::memcpy(&d, &v, sizeof d);
                format.doDouble(d);
                break;
            }
            case 3: format.doChar(static_cast<int32_t>(v)); break;
            case 4: format.doString(zimra::String(kTexts[v % (sizeof kTexts / sizeof *kTexts)])); break;
            default: format.doInt(static_cast<int64_t>(v % 64), true); break;  // a plausible width
            }
        }
        const zimra::String result = format.toString();
        // Every field is bounded, so the text cannot outgrow its template and pushes by much.
        const int64_t bound = 4 * int64_t(templateSize) + pushes * int64_t(8 * zimra::CStringFormat::kMaxFieldLength + 400);
        if (result->getByteLength() > bound)
            __builtin_trap();
    } catch (const zimra::CInvalidArgError& error) {
        if (!error.what()[0])
            __builtin_trap();
    } catch (const zimra::CInvalidObjectStateError& error) {
        if (!error.what()[0])
            __builtin_trap();
    }
    return 0;
}
