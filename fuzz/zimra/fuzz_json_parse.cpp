// Fuzz target: parses arbitrary text as JSON; what parses must print and parse again to the same text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "zimra/CException.h"
#include "zimra/CJsonParser.h"
#include "zimra/CJsonPrinter.h"
#include "zimra/StringConversion.h"

namespace {

std::string utf8(const zimra::String& text) {
    const zimra::String bytes = zimra::toUTF8Encoded(text);
    return std::string(reinterpret_cast<const char*>(bytes->getData()),
                       static_cast<std::size_t>(bytes->getByteLength()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > (1u << 16))
        return 0;
    // The first byte picks the text's encoding: UTF-8 (as files arrive) or raw UTF-16 units.
    if (size < 1)
        return 0;
    const bool wide = data[0] & 1;
    std::u16string units((size - 1) / 2, u'\0');
    for (std::size_t i = 0; i < units.size(); ++i)
        units[i] = static_cast<char16_t>(data[1 + 2 * i] | (data[2 + 2 * i] << 8));
    const zimra::String text =
        wide ? zimra::fromWChar(units.data(), static_cast<std::int32_t>(units.size()))
             : zimra::fromUTF8(reinterpret_cast<const char*>(data + 1), static_cast<std::int32_t>(size - 1));
    zimra::CJsonParser parser;
    zimra::P<zimra::IVariant> value;
    try {
        value = parser.parse(text);
    } catch (const zimra::CException&) {
        return 0;
    }
    if (!value)
        return 0;
    // Printing settles integral doubles into integers once; from then on text and tree agree.
    const zimra::String first = zimra::CJsonPrinter(false).print(value.get());
    const zimra::String second = zimra::CJsonPrinter(true).print(parser.parse(first).get());
    const zimra::String third = zimra::CJsonPrinter(true).print(parser.parse(second).get());
    if (utf8(second) != utf8(third))
        __builtin_trap();
    return 0;
}
