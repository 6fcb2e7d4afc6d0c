// A video writer: takes pictures of the type it asks for.
#pragma once

#include <cstdint>

#include "quzo2/common/IFormat.h"
#include "quzo2/common/IQUZOPicture.h"
#include "quzo2/common/IQUZOPlugin.h"

namespace quzo2::common {

class IVideoFormat : public virtual IFormat {
public:
    virtual IQUZOPlugin::SFormatParams* getVideoParameter() = 0;
    virtual void writeFrame(const zimra::P<IQUZOPicture>& pPicture) = 0;
    virtual int32_t getWantedImageType() = 0;
};

}  // namespace quzo2::common
