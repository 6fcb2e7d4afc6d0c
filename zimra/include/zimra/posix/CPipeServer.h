// The serving end of a named pipe of this platform: a listening AF_UNIX socket in the user's private
// runtime folder, one listening thread, and the connections it accepted.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "zimra/CObject.h"
#include "zimra/IMutex.h"
#include "zimra/IPipeServer.h"
#include "zimra/ISignal.h"
#include "zimra/IThread.h"
#include "zimra/P.h"
#include "zimra/String.h"
#include "zimra/TFrailArray.h"
#include "zimra/posix/CPipeClient.h"

namespace zimra::posix {

// The listening thread holds no reference to the server: the server's destructor stops it. A client of
// another user is disconnected at once and never reported.
class CPipeServer : public CObject, public virtual IPipeServer {
public:
    class CConnection : public CObject {
    public:
        CConnection(int socket, int32_t number, const P<CPipeClient>& client)
            : socket(socket), number(number), client(client) {}
        const int socket;  // closed by the client, never by the connection
        const int32_t number;
        const P<CPipeClient> client;
    };

    class COutStream;

    explicit CPipeServer(const String& name);
    ~CPipeServer() override;
    CPipeServer(const CPipeServer&) = delete;
    CPipeServer& operator=(const CPipeServer&) = delete;

    void start() override;
    P<IPipeClient> waitForClient(IPipeCreatedListener* listener) override;
    void stop() override;
    void setStopTick(uint64_t tick) override;
    bool isStarted() override;
    void lock() override;
    void unlock() override;
    int32_t getConnectionCount() override;
    P<IPipeClient> getClient(int32_t index) override;
    P<ISignal> getClientConnectedSignal() override { return clientConnected; }
    P<ISignal> getClientDisconnectedSignal() override { return clientDisconnected; }
    P<ISignal> getListeningSignal() override { return listening; }
    int32_t writeToAll(const void* data, int32_t n) override;
    void checkConnections() override;
    void setTimeout(int32_t milliseconds) override;
    String getPipePath() override;
    P<IPipeOutStream> getOutStream() override;
    void addListener(IPipeServerListener* listener) override;
    void addOwnedListener(IPipeServerListener* listener) override;
    void removeListener(IPipeServerListener* listener) override;

    // Told under the server lock, the newest listener first, each under a reference of its own.
    virtual void fireClientConnected(IPipeServer& server, IPipeClient& client);
    virtual void fireClientDisconnected(IPipeServer& server, IPipeClient& client);
    // Only for a client without a user object.
    virtual void fireClientData(IPipeServer& server, IPipeClient& client);

    // The number the next accepted connection takes: one counter for every server of the process.
    static int32_t nextConnectionNumber();

private:
    static void listenEntry(void* self);
    void listen();
    // The listening socket of the pipe's path, -1 on failure; a stale socket file of a dead server is
    // replaced, a live server's never.
    int openListeningSocket();
    void closeListeningSocket(int socket);
    // Takes one waiting connection: its client, or null for a refused or failed one.
    P<CPipeClient> accept(int listeningSocket);
    void addConnection(const P<CPipeClient>& client, int socket);
    template <class Call>
    void notifyListeners(Call call);

    const String name;
    P<IMutex> serverLock;
    P<ISignal> clientConnected;
    P<ISignal> listening;
    P<ISignal> startFailed;
    P<ISignal> clientDisconnected;
    P<ISignal> started;
    P<IThread> thread;
    std::atomic<bool> threadRunning{false};
    std::atomic<int32_t> waitTimeout{1000};
    P<COutStream> broadcast;
    int stopEvent[2] = {-1, -1};  // a pipe: one byte written asks the listening thread and waits to end
    uint64_t stopTick = 0;
    std::vector<P<CConnection>> connections;
    TFrailArray<IPipeServerListener> listeners;
    // The socket file this server made, so that it never removes another server's.
    dev_t boundDevice = 0;
    ino_t boundInode = 0;
};

}  // namespace zimra::posix
