// A data input stream whose wrapped stream can seek.
#pragma once

#include "zimra/IResetableDataInStream.h"
#include "zimra/ISeekableInStream.h"

namespace zimra {

class ISeekableDataInStream : public virtual IResetableDataInStream, public virtual ISeekableInStream {};

}  // namespace zimra
