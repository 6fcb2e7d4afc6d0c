// One end of a named pipe of this platform: a connected AF_UNIX stream socket carrying framed messages.
#include "zimra/posix/CPipeClient.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "zimra/CException.h"
#include "zimra/CInvalidArgError.h"
#include "zimra/CStreamClosedError.h"
#include "zimra/Create.h"
#include "zimra/MessageText.h"
#include "zimra/posix/RuntimeFolder.h"

namespace zimra::posix {

namespace pipeclient {

// Connecting gives up after this long when every attempt finds the server's queue full.
constexpr auto kBusyLimit = std::chrono::seconds(10);
constexpr auto kBusyRetry = std::chrono::milliseconds(10);
constexpr int kBufferSize = 0x4000;

[[noreturn]] void invalidHandle() { throw CException(String("Invalid pipe handle"), String(u"")); }
[[noreturn]] void writeFailed() { throw CException(String("Error write data to pipe"), String(u"")); }

bool setBlocking(int socket) {
    const int flags = ::fcntl(socket, F_GETFL);
    return flags >= 0 && ::fcntl(socket, F_SETFL, flags & ~O_NONBLOCK) == 0;
}

}  // namespace pipeclient

// The client's socket as the frame reader sees it.
class CPipeClient::CSocketSource : public IPipeByteSource {
public:
    explicit CSocketSource(int socket) : socket(socket) {}
    long receive(void* buffer, size_t n, bool wait) override {
        for (;;) {
            const ssize_t got = ::recv(socket, buffer, n, wait ? 0 : MSG_DONTWAIT);
            if (got >= 0 || errno != EINTR)
                return static_cast<long>(got);
        }
    }
    int64_t queued() override {
        int count = 0;
        return ::ioctl(socket, FIONREAD, &count) == 0 ? count : 0;
    }

private:
    int socket;
};

// The client's input stream; it knows its client until the client is destroyed.
class CPipeClient::CInStream : public CObject, public virtual IPipeInStream {
public:
    explicit CInStream(CPipeClient* client) : client(client) {}
    void detach() { client = nullptr; }

    int64_t getPosition() override { return -1; }
    int64_t getSize() override { return -1; }
    bool isClosed() override { return !client || !client->isConnected(); }
    void close() override {
        if (client)
            client->close();
    }
    P<IURI> getURI() override { return nullptr; }

    void readFully(void* destination, int32_t n) override { live()->read(destination, n); }
    // Never waits: what has arrived of the current message, up to n bytes.
    int32_t read(void* destination, int32_t n) override {
        CPipeClient* owner = live();
        std::lock_guard<std::recursive_mutex> reading(owner->readMutex);
        const int32_t available = owner->getAvailableBytes();
        const int32_t count = n < available ? n : available;
        if (count > 0)
            owner->read(destination, count);
        return count > 0 ? count : 0;
    }
    int32_t readSome(void* destination, int32_t n) override { return read(destination, n); }
    // Reads and drops n bytes, waiting for them.
    void skipFully(int32_t n) override {
        uint8_t scrap[4096];
        while (n > 0) {
            const int32_t step = n < static_cast<int32_t>(sizeof scrap) ? n : static_cast<int32_t>(sizeof scrap);
            live()->read(scrap, step);
            n -= step;
        }
    }
    // Drops up to n bytes of what has arrived, without waiting.
    int32_t skip(int32_t n) override {
        uint8_t scrap[4096];
        int32_t skipped = 0;
        while (skipped < n) {
            const int32_t step = n - skipped < static_cast<int32_t>(sizeof scrap) ? n - skipped
                                                                                  : static_cast<int32_t>(sizeof scrap);
            const int32_t got = read(scrap, step);
            if (got <= 0)
                break;
            skipped += got;
        }
        return skipped;
    }
    int32_t skipSome(int32_t n) override { return skip(n); }
    // True once the peer has gone and everything it sent has been read.
    bool isEndOfStream() override { return isClosed(); }

    void cancel() override {}
    int32_t getAvailableBytes() override { return client ? client->getAvailableBytes() : 0; }

private:
    CPipeClient* live() {
        if (!client)
            throw CStreamClosedError();
        return client;
    }
    CPipeClient* client;
};

// The client's output stream: every write is one message.
class CPipeClient::COutStream : public CObject, public virtual IPipeOutStream {
public:
    explicit COutStream(CPipeClient* client) : client(client) {}
    void detach() { client = nullptr; }

    int64_t getPosition() override { return -1; }
    int64_t getSize() override { return -1; }
    bool isClosed() override { return !client || !client->isConnected(); }
    void close() override {
        if (client)
            client->close();
    }
    P<IURI> getURI() override { return nullptr; }

    void writeFully(const void* source, int32_t n) override { live()->write(source, n); }
    int32_t write(const void* source, int32_t n) override {
        live()->write(source, n);
        return n;
    }
    void flush() override {}

private:
    CPipeClient* live() {
        if (!client)
            throw CStreamClosedError();
        return client;
    }
    CPipeClient* client;
};

CPipeClient::CPipeClient(const String& name)
    : name(name), inStream(create<CInStream>(this)), outStream(create<COutStream>(this)) {}

CPipeClient::CPipeClient(int socket)
    : name(String(u"")), socket(socket), inStream(create<CInStream>(this)), outStream(create<COutStream>(this)) {}

CPipeClient::~CPipeClient() {
    userObject = nullptr;
    if (socket >= 0)
        ::close(socket);
    inStream->detach();
    outStream->detach();
}

std::string CPipeClient::socketPathOf(const String& name) {
    return privateRuntimeFolder() + "/" + runtimeFileName(detail::utf8Of(name)) + ".pipe";
}

void CPipeClient::setBufferSizes(int socket) {
    const int size = pipeclient::kBufferSize;
    ::setsockopt(socket, SOL_SOCKET, SO_SNDBUF, &size, sizeof size);
    ::setsockopt(socket, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
}

long CPipeClient::peerUserOf(int socket) {
    struct ucred credentials {};
    socklen_t length = sizeof credentials;
    if (::getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return -1;
    return static_cast<long>(credentials.uid);
}

int CPipeClient::currentSocket() {
    std::lock_guard<std::mutex> lock(stateMutex);
    return peerGone ? -1 : socket;
}

bool CPipeClient::connect() {
    {
        std::lock_guard<std::mutex> lock(stateMutex);
        if (socket >= 0)
            return true;
    }
    std::string path;
    try {
        path = socketPathOf(name);
    } catch (const CException&) {
        return false;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);

    const auto giveUp = std::chrono::steady_clock::now() + pipeclient::kBusyLimit;
    for (;;) {
        const int candidate = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (candidate < 0)
            return false;
        if (::connect(candidate, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
            // A socket file in our private folder belongs to a process of ours; checked all the same.
            if (peerUserOf(candidate) != static_cast<long>(::geteuid()) || !pipeclient::setBlocking(candidate)) {
                ::close(candidate);
                return false;
            }
            setBufferSizes(candidate);
            std::lock_guard<std::mutex> lock(stateMutex);
            socket = candidate;
            peerGone = false;
            frames = CPipeFrameReader();
            return true;
        }
        const int error = errno;
        ::close(candidate);
        // A full queue of waiting connections is the busy pipe; anything else means no server.
        if (error != EAGAIN || std::chrono::steady_clock::now() >= giveUp)
            return false;
        std::this_thread::sleep_for(pipeclient::kBusyRetry);
    }
}

bool CPipeClient::close() {
    int closing;
    {
        std::lock_guard<std::mutex> lock(stateMutex);
        closing = socket;
        if (closing < 0)
            return true;
        // Wakes a reader or writer blocked on the socket, so that they let go of it.
        ::shutdown(closing, SHUT_RDWR);
    }
    std::lock_guard<std::recursive_mutex> reading(readMutex);
    std::lock_guard<std::mutex> writing(writeMutex);
    std::lock_guard<std::mutex> lock(stateMutex);
    if (socket == closing) {
        ::close(socket);
        socket = -1;
        peerGone = false;
    }
    return true;
}

bool CPipeClient::isConnected() {
    std::lock_guard<std::mutex> lock(stateMutex);
    if (socket < 0 || peerGone)
        return false;
    pollfd probe{socket, POLLIN | POLLRDHUP, 0};
    if (::poll(&probe, 1, 0) < 0)
        return true;
    if ((probe.revents & (POLLERR | POLLNVAL | POLLHUP | POLLRDHUP)) == 0)
        return true;
    // The peer has gone; what it sent before stays readable until it is read.
    int queued = 0;
    if ((probe.revents & (POLLERR | POLLNVAL)) == 0 && ::ioctl(socket, FIONREAD, &queued) == 0 && queued > 0)
        return true;
    peerGone = true;
    ::shutdown(socket, SHUT_RDWR);
    return false;
}

void CPipeClient::sendMessage(const void* data, int32_t n) {
    uint8_t header[CPipeFrameReader::kHeaderSize];
    CPipeFrameReader::writeHeader(static_cast<uint32_t>(n), header);
    std::lock_guard<std::mutex> writing(writeMutex);
    const int target = currentSocket();
    if (target < 0)
        pipeclient::invalidHandle();
    iovec parts[2] = {{header, sizeof header}, {const_cast<void*>(data), static_cast<size_t>(n)}};
    msghdr message{};
    message.msg_iov = parts;
    message.msg_iovlen = 2;
    size_t left = sizeof header + static_cast<size_t>(n);
    while (left > 0) {
        const ssize_t sent = ::sendmsg(target, &message, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            pipeclient::writeFailed();
        left -= static_cast<size_t>(sent);
        size_t done = static_cast<size_t>(sent);
        while (message.msg_iovlen > 0 && done >= message.msg_iov->iov_len) {
            done -= message.msg_iov->iov_len;
            ++message.msg_iov;
            --message.msg_iovlen;
        }
        if (message.msg_iovlen > 0) {
            message.msg_iov->iov_base = static_cast<uint8_t*>(message.msg_iov->iov_base) + done;
            message.msg_iov->iov_len -= done;
        }
    }
}

bool CPipeClient::write(const void* data, int32_t n) {
    if (n < 0)
        throw CInvalidArgError(String("n"), String("write"), this);
    if (currentSocket() < 0)
        pipeclient::invalidHandle();
    if (n == 0)
        return true;
    sendMessage(data, n);
    return true;
}

bool CPipeClient::writeByte(uint8_t value) {
    try {
        sendMessage(&value, 1);
        return true;
    } catch (const CException&) {
        return false;
    }
}

bool CPipeClient::read(void* buffer, int32_t n) {
    if (n < 0)
        throw CInvalidArgError(String("n"), String("read"), this);
    std::lock_guard<std::recursive_mutex> reading(readMutex);
    const int source = currentSocket();
    if (source < 0)
        pipeclient::invalidHandle();
    CSocketSource bytes(source);
    frames.read(bytes, buffer, n);
    return true;
}

int32_t CPipeClient::getAvailableBytes() {
    const int source = currentSocket();
    if (source < 0)
        pipeclient::invalidHandle();
    // A reader in progress owns the message; its bytes are spoken for.
    std::unique_lock<std::recursive_mutex> reading(readMutex, std::try_to_lock);
    if (!reading.owns_lock())
        return 0;
    CSocketSource bytes(source);
    try {
        return frames.available(bytes);
    } catch (const CException&) {
        return 0;
    }
}

P<IPipeInStream> CPipeClient::getInStream() { return isConnected() ? P<IPipeInStream>(inStream) : nullptr; }

P<IPipeOutStream> CPipeClient::getOutStream() { return isConnected() ? P<IPipeOutStream>(outStream) : nullptr; }

P<IBase> CPipeClient::getUserObject() {
    std::lock_guard<std::mutex> lock(stateMutex);
    return userObject;
}

void CPipeClient::setUserObject(IBase* object) {
    P<IBase> old;
    {
        std::lock_guard<std::mutex> lock(stateMutex);
        old = userObject;
        userObject = P<IBase>(object);
    }
}

}  // namespace zimra::posix
