// A data output stream whose wrapped stream can seek.
#pragma once

#include "zimra/IResetableDataOutStream.h"
#include "zimra/ISeekableOutStream.h"

namespace zimra {

class ISeekableDataOutStream : public virtual IResetableDataOutStream, public virtual ISeekableOutStream {};

}  // namespace zimra
