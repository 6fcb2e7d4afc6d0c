// The output stream of a pipe end (or of a pipe server's broadcast to its clients).
#pragma once

#include "zimra/IOutStream.h"

namespace zimra {

// Every write call is one message of the pipe.
class IPipeOutStream : public virtual IOutStream {};

}  // namespace zimra
