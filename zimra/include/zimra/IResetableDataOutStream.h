// A data output stream whose wrapped stream can return to remembered positions.
#pragma once

#include "zimra/IDataOutStream.h"
#include "zimra/IResetableOutStream.h"

namespace zimra {

class IResetableDataOutStream : public virtual IDataOutStream, public virtual IResetableOutStream {};

}  // namespace zimra
