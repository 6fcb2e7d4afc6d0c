// The framework's extension list.
#include "quzo2/common/CPluginExtensions.h"

#include "zimra/IDataInStream.h"
#include "zimra/IDataOutStream.h"
#include "zimra/StringConversion.h"

namespace quzo2::common {

CPluginExtensions::CPluginExtensions() = default;

CPluginExtensions::~CPluginExtensions() = default;

int32_t CPluginExtensions::getExtensionCount() const {
    return static_cast<int32_t>(extensions.size());
}

zimra::String CPluginExtensions::getExtensionAt(int32_t index) const {
    return extensions.at(static_cast<size_t>(index));
}

bool CPluginExtensions::addExtension(const zimra::String& extension) {
    const zimra::String lower = zimra::toWChar(zimra::String(extension->toLower()));
    for (const zimra::String& known : extensions) {
        if (known->compare(*lower, 0, -1) == 0)
            return false;
    }
    extensions.push_back(lower);
    return true;
}

void CPluginExtensions::serialize(zimra::IDataOutStream& out) const {
    out.writeInt32(static_cast<int32_t>(extensions.size()));
    for (const zimra::String& extension : extensions)
        out.writeString(extension);
}

bool CPluginExtensions::deserialize(zimra::IDataInStream& in) {
    const int32_t count = in.readInt32();
    // Each String takes at least its 4-byte count, so a count is believed only as far as bytes arrive.
    for (int32_t i = 0; i < count; ++i)
        extensions.push_back(in.readString());
    return true;
}

}  // namespace quzo2::common
