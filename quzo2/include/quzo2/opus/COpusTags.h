// The comment header of an Ogg Opus stream ("OpusTags"), padded so that tags can be added in place.
#pragma once

#include <cstdint>
#include <map>

#include "quzo2/audio/CQUZOContextAudio.h"
#include "zimra/CObject.h"
#include "zimra/IMemoryBlock.h"
#include "zimra/P.h"

namespace quzo2::opus {

// Entries in key order; the packet is padded with zero bytes to 255 x k - 1 bytes, at least 512 bytes of
// room, so that its Ogg lacing ends in 254.
class COpusTags : public zimra::CObject {
public:
    // An empty vendor text takes libopus's version text.
    explicit COpusTags(const zimra::String& vendor);
    ~COpusTags() override;

    // Replaces the value of a key that is already there.
    void addTag(const zimra::String& key, const zimra::String& value);
    zimra::String getVendor() const { return vendor; }
    zimra::P<zimra::IMemoryBlock> getPacket() const;

private:
    zimra::String vendor;
    std::map<zimra::String, zimra::String, audio::SettingKeyLess> tags;
};

}  // namespace quzo2::opus
