// The serving end of a named pipe of this platform.
#include "zimra/posix/CPipeServer.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "zimra/CException.h"
#include "zimra/CGlobalObjFactory.h"
#include "zimra/CScopedLock.h"
#include "zimra/Create.h"
#include "zimra/IMutexFactory.h"
#include "zimra/ISignalFactory.h"
#include "zimra/IThreadManager.h"
#include "zimra/StringConversion.h"

namespace zimra {

uint64_t getTickCount() {
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
}

namespace posix {

namespace pipeserver {

std::atomic<int32_t> connectionCounter{1};

bool addressOf(const std::string& path, sockaddr_un& address) {
    address = sockaddr_un{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

// Whether a server answers on the socket file (a full queue counts as an answer).
bool somebodyListens(const sockaddr_un& address) {
    const int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (probe < 0)
        return true;
    const bool answered =
        ::connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 || errno == EAGAIN;
    ::close(probe);
    return answered;
}

void drain(int readEnd) {
    char scrap[64];
    while (::read(readEnd, scrap, sizeof scrap) > 0) {
    }
}

}  // namespace pipeserver

// The server's broadcast stream: every write is one message to every connected client.
class CPipeServer::COutStream : public CObject, public virtual IPipeOutStream {
public:
    explicit COutStream(CPipeServer* server) : server(server) {}
    int64_t getPosition() override { return -1; }
    int64_t getSize() override { return -1; }
    bool isClosed() override { return false; }
    void close() override {}
    P<IURI> getURI() override { return nullptr; }
    void writeFully(const void* source, int32_t n) override { server->writeToAll(source, n); }
    int32_t write(const void* source, int32_t n) override {
        server->writeToAll(source, n);
        return n;
    }
    void flush() override {}

private:
    CPipeServer* server;
};

CPipeServer::CPipeServer(const String& name)
    : name(name),
      serverLock(createMutex()),
      clientConnected(createSignal(true, false)),
      listening(createSignal(true, false)),
      startFailed(createSignal(true, false)),
      clientDisconnected(createSignal(true, false)),
      started(createSignal(true, false)),
      broadcast(create<COutStream>(this)) {
    if (::pipe2(stopEvent, O_CLOEXEC | O_NONBLOCK) != 0)
        throw CException(String("Error starting Pipe Server"), String(u""));
}

CPipeServer::~CPipeServer() {
    stop();
    ::close(stopEvent[0]);
    ::close(stopEvent[1]);
}

int32_t CPipeServer::nextConnectionNumber() { return pipeserver::connectionCounter.fetch_add(1); }

void CPipeServer::start() {
    if (threadRunning)
        return;
    if (thread) {
        thread->join(0);
        thread = nullptr;
    }
    listening->reset();
    startFailed->reset();
    clientConnected->reset();
    clientDisconnected->reset();
    // A second start waits for its own thread, not for the first one's signal.
    started->reset();
    pipeserver::drain(stopEvent[0]);
    threadRunning = true;
    ThreadFunction function;
    function.keepAlive = PFrail<IBase>(static_cast<IPipeServer*>(this), false);
    function.entry = &CPipeServer::listenEntry;
    function.context = this;
    try {
        thread = get<IThreadManager>()->createThread(function);
    } catch (...) {
        threadRunning = false;
        throw;
    }
    if (!started->wait(5000) || startFailed->isSet()) {
        stop();
        throw CException(String("Error starting Pipe Server"), String(u""));
    }
}

void CPipeServer::listenEntry(void* self) { static_cast<CPipeServer*>(self)->listen(); }

void CPipeServer::listen() {
    listening->reset();
    const int listeningSocket = openListeningSocket();
    if (listeningSocket < 0) {
        threadRunning = false;
        startFailed->set();
        started->set();
        return;
    }
    started->set();
    listening->set();
    for (;;) {
        checkConnections();
        pollfd waits[2] = {{listeningSocket, POLLIN, 0}, {stopEvent[0], POLLIN, 0}};
        const int result = ::poll(waits, 2, waitTimeout.load());
        uint64_t tick;
        {
            CScopedLock held(serverLock);
            tick = stopTick;
        }
        if (tick != 0 && getTickCount() >= tick)
            break;
        if (result < 0 && errno == EINTR)
            continue;
        if (result < 0 || waits[1].revents != 0)
            break;
        if (result == 0)
            continue;
        if (waits[0].revents & POLLIN) {
            if (P<CPipeClient> client = accept(listeningSocket)) {
                addConnection(client, -1);
                clientConnected->set();
            }
        } else if (waits[0].revents & (POLLERR | POLLHUP | POLLNVAL)) {
            break;
        }
    }
    closeListeningSocket(listeningSocket);
    listening->reset();
    threadRunning = false;
}

int CPipeServer::openListeningSocket() {
    std::string path;
    try {
        path = CPipeClient::socketPathOf(name);
    } catch (const CException&) {
        return -1;
    }
    sockaddr_un address;
    if (!pipeserver::addressOf(path, address))
        return -1;
    const int listeningSocket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listeningSocket < 0)
        return -1;
    const auto* generic = reinterpret_cast<const sockaddr*>(&address);
    int bound = ::bind(listeningSocket, generic, sizeof address);
    if (bound != 0 && errno == EADDRINUSE) {
        // A socket file left by a server that died is taken over; a live server keeps its pipe.
        struct stat existing {};
        if (::lstat(path.c_str(), &existing) == 0 && S_ISSOCK(existing.st_mode) && !pipeserver::somebodyListens(address)) {
            ::unlink(path.c_str());
            bound = ::bind(listeningSocket, generic, sizeof address);
        }
    }
    struct stat made {};
    if (bound != 0 || ::chmod(path.c_str(), 0600) != 0 || ::lstat(path.c_str(), &made) != 0 ||
        ::listen(listeningSocket, SOMAXCONN) != 0) {
        ::close(listeningSocket);
        return -1;
    }
    CScopedLock held(serverLock);
    boundDevice = made.st_dev;
    boundInode = made.st_ino;
    return listeningSocket;
}

void CPipeServer::closeListeningSocket(int listeningSocket) {
    ::close(listeningSocket);
    std::string path;
    try {
        path = CPipeClient::socketPathOf(name);
    } catch (const CException&) {
        return;
    }
    CScopedLock held(serverLock);
    struct stat existing {};
    if (::lstat(path.c_str(), &existing) == 0 && existing.st_dev == boundDevice && existing.st_ino == boundInode)
        ::unlink(path.c_str());
    boundDevice = 0;
    boundInode = 0;
}

P<CPipeClient> CPipeServer::accept(int listeningSocket) {
    const int socket = ::accept4(listeningSocket, nullptr, nullptr, SOCK_CLOEXEC);
    if (socket < 0)
        return nullptr;
    if (CPipeClient::peerUserOf(socket) != static_cast<long>(::geteuid())) {
        ::close(socket);
        return nullptr;
    }
    CPipeClient::setBufferSizes(socket);
    return create<CPipeClient>(socket);
}

void CPipeServer::addConnection(const P<CPipeClient>& client, int socket) {
    CScopedLock held(serverLock);
    connections.push_back(create<CConnection>(socket, nextConnectionNumber(), client));
    fireClientConnected(*this, *client);
}

P<IPipeClient> CPipeServer::waitForClient(IPipeCreatedListener* listener) {
    listening->reset();
    pipeserver::drain(stopEvent[0]);
    const int listeningSocket = openListeningSocket();
    if (listeningSocket < 0)
        return nullptr;
    if (listener && !listener->onPipeCreated()) {
        closeListeningSocket(listeningSocket);
        return nullptr;
    }
    P<CPipeClient> client;
    while (!client) {
        pollfd waits[2] = {{listeningSocket, POLLIN, 0}, {stopEvent[0], POLLIN, 0}};
        const int result = ::poll(waits, 2, -1);
        if (result < 0 && errno == EINTR)
            continue;
        if (result < 0 || waits[1].revents != 0 || (waits[0].revents & (POLLERR | POLLHUP | POLLNVAL)))
            break;
        if (waits[0].revents & POLLIN)
            client = accept(listeningSocket);
    }
    closeListeningSocket(listeningSocket);
    if (client)
        addConnection(client, -1);
    return client;
}

void CPipeServer::stop() {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(stopEvent[1], &byte, 1);
    if (thread) {
        // A listener that stops its server runs on the listening thread, which ends by itself.
        if (thread->getThreadId() != get<IThreadManager>()->getCurrentThreadId())
            thread->join(0);
        thread = nullptr;
    }
    std::vector<P<CConnection>> dropped;
    {
        CScopedLock held(serverLock);
        dropped.swap(connections);
    }
    // Callers may still hold a client; it is no longer connected.
    for (const P<CConnection>& connection : dropped)
        connection->client->close();
}

void CPipeServer::setStopTick(uint64_t tick) {
    CScopedLock held(serverLock);
    stopTick = tick;
}

bool CPipeServer::isStarted() { return thread && threadRunning; }

void CPipeServer::lock() { serverLock->lock(); }

void CPipeServer::unlock() { serverLock->unlock(); }

int32_t CPipeServer::getConnectionCount() {
    CScopedLock held(serverLock);
    return static_cast<int32_t>(connections.size());
}

P<IPipeClient> CPipeServer::getClient(int32_t index) {
    CScopedLock held(serverLock);
    if (index < 0 || static_cast<size_t>(index) >= connections.size())
        return nullptr;
    return connections[static_cast<size_t>(index)]->client;
}

int32_t CPipeServer::writeToAll(const void* data, int32_t n) {
    CScopedLock held(serverLock);
    if (connections.empty())
        throw CException(String("Error write to server clients. No clients connected."), String(u""));
    int32_t attempted = 0;
    int32_t delivered = 0;
    // One client that fails does not keep the message from the others.
    for (const P<CConnection>& connection : connections) {
        if (!connection->client->isConnected())
            continue;
        ++attempted;
        try {
            connection->client->write(data, n);
            ++delivered;
        } catch (const CException&) {
        }
    }
    if (attempted > 0 && delivered == 0)
        throw CException(String("Error write data to pipe"), String(u""));
    return static_cast<int32_t>(connections.size());
}

void CPipeServer::checkConnections() {
    bool disconnected = false;
    {
        CScopedLock held(serverLock);
        for (size_t i = connections.size(); i-- > 0;) {
            const P<CConnection> connection = connections[i];
            CPipeClient& client = *connection->client;
            if (!client.isConnected()) {
                fireClientDisconnected(*this, client);
                connections.erase(connections.begin() + static_cast<std::ptrdiff_t>(i));
                disconnected = true;
                break;
            }
            // A client with a user object is served by it: its unread bytes are no event and must not
            // keep the pass from the connections before it.
            int32_t waiting = 0;
            try {
                if (!client.getUserObject())
                    waiting = client.getAvailableBytes();
            } catch (const CException&) {
            }
            if (waiting > 0) {
                fireClientData(*this, client);
                break;
            }
        }
    }
    if (disconnected)
        clientDisconnected->set();
}

void CPipeServer::setTimeout(int32_t milliseconds) { waitTimeout = milliseconds > 0 ? milliseconds : 0; }

String CPipeServer::getPipePath() {
    try {
        return fromUTF8(CPipeClient::socketPathOf(name));
    } catch (const CException&) {
        return String(u"");
    }
}

P<IPipeOutStream> CPipeServer::getOutStream() {
    CScopedLock held(serverLock);
    return connections.empty() ? nullptr : P<IPipeOutStream>(broadcast);
}

void CPipeServer::addListener(IPipeServerListener* listener) {
    CScopedLock held(serverLock);
    listeners.add(listener, false);
}

void CPipeServer::addOwnedListener(IPipeServerListener* listener) {
    CScopedLock held(serverLock);
    listeners.add(listener, true);
}

void CPipeServer::removeListener(IPipeServerListener* listener) {
    CScopedLock held(serverLock);
    listeners.remove(listener);
}

template <class Call>
void CPipeServer::notifyListeners(Call call) {
    CScopedLock held(serverLock);
    std::vector<P<IPipeServerListener>> newestFirst;
    for (P<IFrailEnum> walk = listeners.createEnum(); walk->hasMoreElements();) {
        if (IPipeServerListener* listener = TFrailArray<IPipeServerListener>::getListener(walk->next()))
            newestFirst.insert(newestFirst.begin(), P<IPipeServerListener>(listener));
    }
    for (const P<IPipeServerListener>& listener : newestFirst)
        call(*listener);
}

void CPipeServer::fireClientConnected(IPipeServer& server, IPipeClient& client) {
    notifyListeners([&](IPipeServerListener& listener) { listener.onClientConnected(server, client); });
}

void CPipeServer::fireClientDisconnected(IPipeServer& server, IPipeClient& client) {
    notifyListeners([&](IPipeServerListener& listener) { listener.onClientDisconnected(server, client); });
}

void CPipeServer::fireClientData(IPipeServer& server, IPipeClient& client) {
    CScopedLock held(serverLock);
    if (client.getUserObject())
        return;
    notifyListeners([&](IPipeServerListener& listener) { listener.onClientData(server, client); });
}

}  // namespace posix

}  // namespace zimra
