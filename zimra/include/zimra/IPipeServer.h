// The serving end of a named pipe: a listening thread that accepts many clients, or one synchronous wait.
#pragma once

#include <cstdint>

#include "zimra/IBase.h"
#include "zimra/IPipeClient.h"
#include "zimra/IPipeOutStream.h"
#include "zimra/IPipeServerListener.h"
#include "zimra/ISignal.h"
#include "zimra/P.h"
#include "zimra/String.h"

namespace zimra {

// Only processes of the server's own user are accepted; others are disconnected at once, unreported.
class IPipeServer : public virtual IBase {
public:
    class IPipeCreatedListener : public virtual IBase {
    public:
        // Called once the pipe can be connected to (a caller starts its slave here): false gives up.
        virtual bool onPipeCreated() = 0;
    };

    // Starts the listening thread; nothing when it runs already. CException "Error starting Pipe Server"
    // when the pipe cannot be made.
    virtual void start() = 0;
    // Makes the pipe, tells the listener, and waits for one client (until stop): its client, or null.
    virtual P<IPipeClient> waitForClient(IPipeCreatedListener* listener) = 0;
    // Ends the listening thread (or a wait for a client) and drops every connection.
    virtual void stop() = 0;
    // A non-zero tick (milliseconds of the monotonic clock, see getTickCount) at which the listening
    // thread ends by itself; 0 lets it run until stop.
    virtual void setStopTick(uint64_t tick) = 0;
    virtual bool isStarted() = 0;
    // The server lock: re-entrant; held while listeners run.
    virtual void lock() = 0;
    virtual void unlock() = 0;
    virtual int32_t getConnectionCount() = 0;
    // Null for an index outside the connections.
    virtual P<IPipeClient> getClient(int32_t index) = 0;
    // Manual-reset signals the server sets; callers reset them.
    virtual P<ISignal> getClientConnectedSignal() = 0;
    virtual P<ISignal> getClientDisconnectedSignal() = 0;
    virtual P<ISignal> getListeningSignal() = 0;
    // One message to every connected client: the connection count. CException "Error write to server
    // clients. No clients connected." without connections; a client whose write fails is skipped, and
    // "Error write data to pipe" is thrown only when no client took the message.
    virtual int32_t writeToAll(const void* data, int32_t n) = 0;
    // One pass over the connections: at most one disconnection or data event.
    virtual void checkConnections() = 0;
    // How long the listening thread waits between passes (1000 ms at first).
    virtual void setTimeout(int32_t milliseconds) = 0;
    // The socket file that stands for the pipe's name.
    virtual String getPipePath() = 0;
    // The broadcast stream while a connection exists, else null.
    virtual P<IPipeOutStream> getOutStream() = 0;
    virtual void addListener(IPipeServerListener* listener) = 0;
    virtual void addOwnedListener(IPipeServerListener* listener) = 0;
    virtual void removeListener(IPipeServerListener* listener) = 0;
};

// Milliseconds of the monotonic clock, the unit of setStopTick.
uint64_t getTickCount();

}  // namespace zimra
