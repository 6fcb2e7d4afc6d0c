// The framework's extension list: lower-case extensions, each at most once, serialisable.
#pragma once

#include <cstdint>
#include <vector>

#include "quzo2/common/IPluginExtensions.h"
#include "zimra/CObject.h"

namespace quzo2::common {

// Serialised as an int32 count followed by that many UTF-8 Strings. Reading appends the Strings as they
// are, without lower-casing or the duplicate test.
class CPluginExtensions : public zimra::CObject, public virtual IPluginExtensions {
public:
    CPluginExtensions();
    ~CPluginExtensions() override;

    int32_t getExtensionCount() const override;
    zimra::String getExtensionAt(int32_t index) const override;

    // Stores the extension in lower case; false (and no change) when it is already listed.
    bool addExtension(const zimra::String& extension);

    void serialize(zimra::IDataOutStream& out) const override;
    bool deserialize(zimra::IDataInStream& in) override;

private:
    std::vector<zimra::String> extensions;
};

}  // namespace quzo2::common
