// wx streams over framework streams, so that wx image code can read from and write to framework streams.
// Neither buffers anything or owns the framework stream: it must outlive the wx stream.
#pragma once

#include <wx/stream.h>

#include "zimra/IInStream.h"
#include "zimra/IOutStream.h"

namespace wxutil {

// Reads go straight to the framework stream. Its end shows as wx's end of stream; an error of the framework
// stream shows as wx's read error and ends the reading, for the C libraries behind wx's image handlers
// cannot let an exception pass.
class CwxInStreamMapper : public wxInputStream {
public:
    explicit CwxInStreamMapper(zimra::IInStream& stream) : stream(stream) {}

protected:
    size_t OnSysRead(void* buffer, size_t size) override;

private:
    zimra::IInStream& stream;
};

// Writes go straight to the framework stream. A write the framework stream fails counts nothing and shows
// as wx's write error, so that a failed save is never taken for a whole one.
class CwxOutStreamMapper : public wxOutputStream {
public:
    explicit CwxOutStreamMapper(zimra::IOutStream& stream) : stream(stream) {}

protected:
    size_t OnSysWrite(const void* buffer, size_t size) override;

private:
    zimra::IOutStream& stream;
};

}  // namespace wxutil
