// The framework's four-part version number, read from and written as dotted text.
#pragma once

#include <cstdint>

#include "zimra/CObject.h"
#include "zimra/String.h"

namespace zimra {

// Text with fewer than four parts leaves the missing trailing parts at 0. Versions are not ordered here.
class CVersion : public CObject {
public:
    CVersion() = default;
    CVersion(int32_t major, int32_t minor, int32_t build, int32_t revision);
    CVersion(const CVersion& other) = default;
    CVersion& operator=(const CVersion& other) = default;

    // Every part is an optional sign and decimal digits within 32 bits. An empty part (as in "1..2" or
    // ".1"), any other character, more than four parts, or a number beyond 32 bits raise CParseError
    // "Error parsing integer."; a trailing dot adds nothing, and the empty text is 0.0.0.0.
    static CVersion parse(const String& text);
    // The default instead of any framework error.
    static CVersion parseOr(const String& text, const CVersion& defaultVersion);

    // "major.minor.build.revision"; negative parts keep their sign.
    String toString() const override;

    int32_t getMajor() const { return major; }
    int32_t getMinor() const { return minor; }
    int32_t getBuild() const { return build; }
    int32_t getRevision() const { return revision; }

private:
    int32_t major = 0;
    int32_t minor = 0;
    int32_t build = 0;
    int32_t revision = 0;
};

}  // namespace zimra
