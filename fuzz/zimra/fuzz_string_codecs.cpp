// Fuzz target: arbitrary bytes read as text in each encoding; the fast paths must agree with the
// encodings' own one-character rules, and no read may leave the buffer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "zimra/CCharIterator.h"
#include "zimra/CCPCharEncoding.h"
#include "zimra/CLatin1CharEncoding.h"
#include "zimra/CString.h"
#include "zimra/CUTF16CharEncoding.h"
#include "zimra/CUTF32CharEncoding.h"
#include "zimra/CUTF8CharEncoding.h"
#include "zimra/StringConversion.h"

using namespace zimra;

namespace {

void check(bool condition) {
    if (!condition)
        std::abort();
}

std::vector<uint32_t> decodeOneByOne(const ICharEncoding& encoding, const uint8_t* data,
                                     int32_t length) {
    std::vector<uint32_t> cps;
    uint32_t cp;
    for (int32_t p = 0; (p = encoding.decodeNextValidChar(cp, data, length, p)) >= 0;)
        cps.push_back(cp);
    return cps;
}

// What a conversion must give: every decoded character the target can encode, encoded one by one.
std::vector<uint8_t> encodeOneByOne(const ICharEncoding& target, const std::vector<uint32_t>& cps) {
    std::vector<uint8_t> out(cps.size() * 4 + 4);
    int32_t p = 0;
    for (uint32_t cp : cps)
        p = target.encodeChar(cp, out.data(), static_cast<int32_t>(out.size()), p);
    out.resize(static_cast<size_t>(p));
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size) {
    if (size > 4096)
        return 0;
    // An exact-size heap copy, so that a read past the end is caught by the sanitizers.
    const int32_t length = static_cast<int32_t>(size);
    uint8_t* data = static_cast<uint8_t*>(std::malloc(size ? size : 1));
    if (size)
        std::memcpy(data, input, size);

    const ICharEncoding* encodings[] = {getUTF8Encoding().get(), getUTF16Encoding().get(),
                                        getUTF32Encoding().get(), getLatin1Encoding().get(),
                                        getCodePageEncoding().get()};
    for (const ICharEncoding* encoding : encodings) {
        const std::vector<uint32_t> cps = decodeOneByOne(*encoding, data, length);
        const int32_t count = static_cast<int32_t>(cps.size());
        check(encoding->countChars(data, length, 0) == count);
        check(encoding->getCharOffset(data, length, count + 1) == -1);

        P<CString> text = CString::newString(data, length, -1, false, encoding, CString::kReference);
        check(text->getLength() == count);

        // The iterator both ways, and seeking back to every position it reported.
        std::vector<StringPos> positions;
        CCharIterator it;
        it.start(*text);
        for (int32_t i = 0; it.step(); ++i) {
            check(i < count && it.getChar() == cps[static_cast<size_t>(i)]);
            check(it.getPosition().index == i);
            positions.push_back(it.getPosition());
        }
        check(static_cast<int32_t>(positions.size()) == count);
        if (encoding->canDecodeBackward()) {
            it.start(*text, nullptr, false);
            for (int32_t i = count - 1; it.step(); --i) {
                check(i >= 0 && it.getChar() == cps[static_cast<size_t>(i)]);
                check(it.getPosition().index == i);
            }
        }
        for (int32_t i = count - 1; i >= 0; i -= 7) {
            it.start(*text);
            it.seek(positions[static_cast<size_t>(i)]);
            check(it.step() && it.getChar() == cps[static_cast<size_t>(i)]);
        }

        for (const ICharEncoding* target : encodings) {
            P<CString> converted = CString::newConverted(*text, target);
            const std::vector<uint8_t> expected = encodeOneByOne(*target, cps);
            check(converted->getByteLength() == static_cast<int32_t>(expected.size()));
            check(expected.empty() ||
                  std::memcmp(converted->getData(), expected.data(), expected.size()) == 0);
            check(converted->isNullTerminated());
        }
        check(text->getHashCode() == CString::newConverted(*text, getUTF32Encoding().get())->getHashCode());
    }

    std::u16string wide = toWideStdString(std::string(reinterpret_cast<const char*>(data), size));
    const std::string narrow = toUtf8StdString(wide);
    check(toWideStdString(narrow) == wide);

    std::free(data);
    return 0;
}
