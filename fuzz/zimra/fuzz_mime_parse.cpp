// Fuzz target: arbitrary text made into a MIME type, as a type text and as a file extension.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "zimra/CException.h"
#include "zimra/CMimeType.h"
#include "zimra/CMimeTypeTable.h"
#include "zimra/StringConversion.h"

namespace {

void exercise(const zimra::String& text) {
    try {
        const zimra::CMimeType type(text);
        type.toString();
        type.isEmpty();
    } catch (const zimra::CException& error) {
        error.what();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > (1u << 16))
        return 0;
    static const zimra::CMimeTypeTable table;
    const char* text = size ? reinterpret_cast<const char*>(data) : "";
    const int32_t length = static_cast<int32_t>(size);
    exercise(zimra::fromUTF8(text, length));
    exercise(zimra::fromCodePage(text, length));
    exercise(zimra::fromUTF8((std::string(".") + std::string(text, size)).c_str(), length + 1));
    table.getMimeType(std::string_view(text, size));
    return 0;
}
