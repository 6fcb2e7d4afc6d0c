// The list of file extensions (without their dot) that a media plug-in offers.
#pragma once

#include <cstdint>

#include "zimra/IBase.h"
#include "zimra/ISerializable.h"
#include "zimra/String.h"

namespace quzo2::common {

class IPluginExtensions : public virtual zimra::IBase, public virtual zimra::ISerializable {
public:
    virtual int32_t getExtensionCount() const = 0;
    // The index must lie in 0 .. count - 1.
    virtual zimra::String getExtensionAt(int32_t index) const = 0;
};

}  // namespace quzo2::common
