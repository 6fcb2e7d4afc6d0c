// The version and readable name of the running operating system.
#pragma once

#include <cstdint>

#include "zimra/CVersion.h"
#include "zimra/String.h"

namespace zimra {

// Immutable. The components are major version, minor version, 0 and build number; toString gives them
// dotted, the name is the readable description.
class COSVersionInfo : public CVersion {
public:
    COSVersionInfo(const String& name, int32_t major, int32_t minor, int32_t build, int32_t revision);

    String getName() const { return name; }

private:
    String name;
};

}  // namespace zimra
