// The description of the audio streams a source offers; its content belongs to the sources that fill it.
#pragma once

#include "zimra/IBase.h"
#include "zimra/ISerializable.h"

namespace quzo2::common {

class IAudioStreamInfos : public virtual zimra::IBase, public virtual zimra::ISerializable {};

}  // namespace quzo2::common
