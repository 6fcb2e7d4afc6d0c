// Reading the names of DVD-Video files.
#include "vexa/DvdFileName.h"

#include <cctype>
#include <cstring>
#include <strings.h>

namespace vexa {

namespace {
int extensionKind(const char* extension) {
    if (strcasecmp(extension, "IFO") == 0)
        return dvdkind::Ifo;
    if (strcasecmp(extension, "VOB") == 0)
        return dvdkind::Vob;
    if (strcasecmp(extension, "BUP") == 0)
        return dvdkind::Bup;
    return -1;
}

bool readDigits(const char*& p, int count, int& value) {
    value = 0;
    for (int i = 0; i < count; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(*p)))
            return false;
        value = value * 10 + (*p - '0');
        ++p;
    }
    return true;
}
}  // namespace

bool readDvdFileName(const char* name, int* kind, int* titleSet, int* part) {
    if (kind)
        *kind = 0;
    if (titleSet)
        *titleSet = 0;
    if (part)
        *part = 0;
    if (!name)
        return false;
    if (strncasecmp(name, "VIDEO_TS.", 9) == 0) {
        const int k = extensionKind(name + 9);
        if (k < 0)
            return false;
        if (kind)
            *kind = k;
        return true;
    }
    // "VTS_%02d_%1d.%3s": title set 1-99, part 0-9, an extension of at most three characters.
    const char* p = name;
    if (std::strncmp(p, "VTS_", 4) != 0)
        return false;
    p += 4;
    int t = 0, n = 0;
    if (!readDigits(p, 2, t) || *p++ != '_' || !readDigits(p, 1, n) || *p++ != '.')
        return false;
    char extension[4] = {};
    std::size_t length = 0;
    while (p[length] && length < 3) {
        extension[length] = p[length];
        ++length;
    }
    const int k = extensionKind(extension);
    if (t < 1 || t > 99 || n < 0 || n > 9 || k < 0)
        return false;
    if (kind)
        *kind = k;
    if (titleSet)
        *titleSet = t;
    if (part)
        *part = n;
    return true;
}

}  // namespace vexa
