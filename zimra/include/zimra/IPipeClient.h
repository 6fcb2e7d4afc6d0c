// One end of a named pipe: the connecting end, or the server's end of an accepted connection.
#pragma once

#include <cstdint>

#include "zimra/IBase.h"
#include "zimra/IPipeInStream.h"
#include "zimra/IPipeOutStream.h"
#include "zimra/P.h"

namespace zimra {

// A pipe carries messages: each write is one message, and a read of n bytes takes them in order across
// message boundaries. One thread may read while another writes; two readers must not share a client.
class IPipeClient : public virtual IBase {
public:
    // True when connected (at once when already connected). False when no server of the name listens,
    // when it refuses, or when every attempt found it busy for 10 s.
    virtual bool connect() = 0;
    // Wakes blocked readers and writers of this client, then lets go of the connection. Always true.
    virtual bool close() = 0;
    // False once the peer has gone and everything it sent has been read.
    virtual bool isConnected() = 0;
    // One message of n bytes: true, or CException "Error write data to pipe".
    virtual bool write(const void* data, int32_t n) = 0;
    // One message of one byte: whether it went out; never throws for a broken pipe.
    virtual bool writeByte(uint8_t value) = 0;
    // Exactly n bytes, waiting for them: true. CFinishedError "Pipe was closed" when the peer ends first.
    virtual bool read(void* buffer, int32_t n) = 0;
    // The unread bytes of the current message that have arrived (0 while another thread reads).
    virtual int32_t getAvailableBytes() = 0;
    // The same stream objects every time; null while not connected.
    virtual P<IPipeInStream> getInStream() = 0;
    virtual P<IPipeOutStream> getOutStream() = 0;
    // Any object a user attaches; a server leaves clients with a user object to that object.
    virtual P<IBase> getUserObject() = 0;
    virtual void setUserObject(IBase* object) = 0;
};
// write, writeByte, read and getAvailableBytes throw CException "Invalid pipe handle" on a client that is
// not connected (writeByte answers false instead).

}  // namespace zimra
