// Positions in the UTF-8 form of a text converted to positions in its UTF-16 form.
#include "zimra/Utf8Offset.h"

#include <string>

#include "ValueText.h"

namespace zimra {

int32_t utf8OffsetToIndex(const String& text, int32_t byteOffset) {
    if (byteOffset == 0)
        return 0;
    int64_t bytes = 0;
    int32_t units = 0;
    for (char32_t cp : valuetext::toU32(text)) {
        if (cp < 0x80) {
            bytes += 1;
            units += 1;
        } else if (cp < 0x800) {
            bytes += 2;
            units += 1;
        } else if (cp < 0x10000) {
            bytes += 3;
            units += 1;
        } else {
            bytes += 4;
            units += 2;
        }
        if (bytes == byteOffset)
            return units;
        if (bytes > byteOffset)
            return -1;
    }
    return -1;
}

}  // namespace zimra
