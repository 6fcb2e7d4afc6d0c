// A data input stream whose wrapped stream can return to remembered positions.
#pragma once

#include "zimra/IDataInStream.h"
#include "zimra/IResetableInStream.h"

namespace zimra {

class IResetableDataInStream : public virtual IDataInStream, public virtual IResetableInStream {};

}  // namespace zimra
