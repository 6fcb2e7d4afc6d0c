// The audio media context: the media context without further operations.
#pragma once

#include "quzo2/common/IQUZOContext.h"

namespace quzo2::audio {

class IQUZOContextAudio : public virtual common::IQUZOContext {};

}  // namespace quzo2::audio
