// Audio stream records and their list.
#include "quzo2/common/CAudioStreamInfos.h"

#include "zimra/Create.h"
#include "zimra/IDataInStream.h"
#include "zimra/IDataOutStream.h"

namespace quzo2::common {

CAudioInfo::CAudioInfo(int32_t index, const zimra::String& language, const zimra::String& name)
    : index(index), language(language), name(name) {}

void CAudioInfo::serialize(zimra::IDataOutStream& out) const {
    out.writeInt32(index);
    out.writeString(language);
    out.writeString(name);
}

bool CAudioInfo::deserialize(zimra::IDataInStream& in) {
    index = in.readInt32();
    language = in.readString();
    name = in.readString();
    return true;
}

zimra::P<IAudioInfo> CAudioStreamInfos::getAudioInfo(int32_t index) const {
    if (index < 0 || index >= getCount()) return nullptr;
    return infos[size_t(index)];
}

void CAudioStreamInfos::serialize(zimra::IDataOutStream& out) const {
    out.writeInt32(getCount());
    for (const auto& info : infos) info->serialize(out);
}

bool CAudioStreamInfos::deserialize(zimra::IDataInStream& in) {
    infos.clear();
    const int32_t count = in.readInt32();
    // The count comes from outside: entries are read one by one, so a false count ends at the stream's end.
    for (int32_t i = 0; i < count; ++i) {
        auto info = zimra::create<CAudioInfo>();
        info->deserialize(in);
        infos.push_back(info);
    }
    return true;
}

}  // namespace quzo2::common
