// Named pipes over the user's private runtime folder: messages and their boundaries, the pipe streams,
// the listening server's connections, events and broadcast, synchronous waits, refusals and shut-down.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ValueTestText.h"
#include "zimra/CAbortedError.h"
#include "zimra/CDataInStream.h"
#include "zimra/CDataOutStream.h"
#include "zimra/CException.h"
#include "zimra/CFinishedError.h"
#include "zimra/CGlobalObjFactory.h"
#include "zimra/Create.h"
#include "zimra/IPipeManager.h"
#include "zimra/posix/CPipeClient.h"
#include "zimra/posix/CPipeServer.h"
#include "zimra/posix/RuntimeFolder.h"

using namespace zimra;
using valuetest::str;
using valuetest::utf8;

namespace {

std::string uniqueName(const char* hint) {
    static std::atomic<int> counter{0};
    return std::string(hint) + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

P<IPipeManager> pipes() { return CGlobalObjFactory::get<IPipeManager>(); }

// Records what a server tells, in order.
class Recorder : public CObject, public virtual IPipeServerListener {
public:
    void onClientConnected(IPipeServer&, IPipeClient& client) override { note("connected", client); }
    void onClientDisconnected(IPipeServer&, IPipeClient& client) override { note("disconnected", client); }
    void onClientData(IPipeServer&, IPipeClient& client) override {
        note("data", client);
        if (onData)
            onData(client);
    }
    std::vector<std::string> events() {
        std::lock_guard<std::mutex> lock(mutex);
        return seen;
    }
    std::vector<IPipeClient*> clients() {
        std::lock_guard<std::mutex> lock(mutex);
        return who;
    }
    std::function<void(IPipeClient&)> onData;

private:
    void note(const char* what, IPipeClient& client) {
        std::lock_guard<std::mutex> lock(mutex);
        seen.push_back(what);
        who.push_back(&client);
    }
    std::mutex mutex;
    std::vector<std::string> seen;
    std::vector<IPipeClient*> who;
};

bool eventually(const std::function<bool()>& condition, int milliseconds = 5000) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > giveUp)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// A connection made without the framework, to speak the wire format by hand.
int rawConnect(const std::string& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

void rawSend(int fd, const std::string& bytes) { ASSERT_EQ(::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bytes.size())); }

std::string header(uint32_t length) {
    std::string text(4, '\0');
    for (int i = 0; i < 4; ++i)
        text[i] = static_cast<char>(length >> (8 * i));
    return text;
}

struct StartedServer {
    explicit StartedServer(const char* hint, int32_t timeout = 50) : name(uniqueName(hint)) {
        server = pipes()->createServer(str(name));
        recorder = create<Recorder>();
        server->addListener(recorder.get());
        server->setTimeout(timeout);
        server->start();
    }
    ~StartedServer() {
        server->stop();
        server->removeListener(recorder.get());
    }
    P<IPipeClient> connect() {
        P<IPipeClient> client = pipes()->createClient(str(name));
        EXPECT_TRUE(client->connect());
        return client;
    }
    std::string name;
    P<IPipeServer> server;
    P<Recorder> recorder;
};

}  // namespace

TEST(CPipeClient, ConnectingWhereNoServerListensFailsAtOnce) {
    P<IPipeClient> client = pipes()->createClient(str(uniqueName("nobody")));
    const auto began = std::chrono::steady_clock::now();
    EXPECT_FALSE(client->connect());
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::milliseconds(500));
    EXPECT_FALSE(client->isConnected());
    EXPECT_FALSE(client->getInStream());
    EXPECT_FALSE(client->getOutStream());
    char byte = 0;
    EXPECT_THROW(client->read(&byte, 1), CException);
    EXPECT_THROW(client->write(&byte, 1), CException);
    EXPECT_THROW(client->getAvailableBytes(), CException);
    EXPECT_FALSE(client->writeByte(1));
}

TEST(CPipeClient, ReadsCrossMessagesAndAvailableCountsTheCurrentOne) {
    StartedServer serving("messages");
    P<IPipeClient> client = serving.connect();
    EXPECT_TRUE(client->connect());  // already connected: nothing new is opened
    ASSERT_TRUE(eventually([&] { return serving.server->getConnectionCount() == 1; }));
    P<IPipeClient> peer = serving.server->getClient(0);
    peer->setUserObject(peer.get());  // served by its own reader: no data events

    ASSERT_TRUE(client->write("0123456789", 10));
    char four[4];
    ASSERT_TRUE(peer->read(four, 4));
    EXPECT_EQ(std::string(four, 4), "0123");
    EXPECT_TRUE(eventually([&] { return peer->getAvailableBytes() == 6; }));

    // The rest of the first message and two messages of 8: one read of 22 takes them in order.
    ASSERT_TRUE(client->write("abcdefgh", 8));
    ASSERT_TRUE(client->write("ABCDEFGH", 8));
    char rest[22];
    ASSERT_TRUE(peer->read(rest, 22));
    EXPECT_EQ(std::string(rest, 22), "456789abcdefghABCDEFGH");
    EXPECT_EQ(peer->getAvailableBytes(), 0);

    // The other way round, and single bytes.
    EXPECT_TRUE(peer->writeByte(0x5A));
    uint8_t byte = 0;
    ASSERT_TRUE(client->read(&byte, 1));
    EXPECT_EQ(byte, 0x5A);
    EXPECT_TRUE(serving.recorder->events() == std::vector<std::string>{"connected"});
}

TEST(CPipeClient, StreamsCarryTheSerialisationFormatAndNeverWaitOnRead) {
    StartedServer serving("streams");
    P<IPipeClient> client = serving.connect();
    ASSERT_TRUE(eventually([&] { return serving.server->getConnectionCount() == 1; }));
    P<IPipeClient> peer = serving.server->getClient(0);
    peer->setUserObject(peer.get());

    P<IPipeInStream> in = peer->getInStream();
    ASSERT_TRUE(in);
    EXPECT_EQ(in.get(), peer->getInStream().get());
    char nothing[8];
    EXPECT_EQ(in->read(nothing, 8), 0);  // empty pipe: at once
    EXPECT_EQ(in->skip(8), 0);
    EXPECT_EQ(in->getPosition(), -1);
    EXPECT_EQ(in->getSize(), -1);
    EXPECT_FALSE(in->getURI());

    P<CDataOutStream> out = create<CDataOutStream>(client->getOutStream().get());
    out->writeInt32(-7);
    const std::string text = "Gr\xC3\xBC\xC3\x9F" "e \"$;\"";
    out->writeString(str(text));
    out->writeInt64(INT64_C(1) << 40);
    P<CDataInStream> data = create<CDataInStream>(in.get());
    EXPECT_EQ(data->readInt32(), -7);
    EXPECT_EQ(utf8(data->readString()), text);
    EXPECT_EQ(data->readInt64(), INT64_C(1) << 40);

    // skipFully waits for its bytes; skip takes only what has arrived.
    client->write("skip-me!kept", 12);
    in->skipFully(8);
    char kept[4];
    in->readFully(kept, 4);
    EXPECT_EQ(std::string(kept, 4), "kept");
    client->write("xyz", 3);
    ASSERT_TRUE(eventually([&] { return in->getAvailableBytes() == 3; }));
    EXPECT_EQ(in->skip(10), 3);
    EXPECT_FALSE(in->isEndOfStream());
}

TEST(CPipeServer, ReportsConnectionsDataAndDisconnectionsWithConsecutiveNumbers) {
    StartedServer serving("events");
    EXPECT_TRUE(serving.server->isStarted());
    EXPECT_TRUE(serving.server->getListeningSignal()->isSet());
    EXPECT_FALSE(serving.server->getOutStream());

    const int32_t before = posix::CPipeServer::nextConnectionNumber();
    P<IPipeClient> first = serving.connect();
    ASSERT_TRUE(serving.server->getClientConnectedSignal()->wait(5000));
    P<IPipeClient> second = serving.connect();
    ASSERT_TRUE(eventually([&] { return serving.server->getConnectionCount() == 2; }));
    // Two numbers were taken between the probes: the connections had consecutive ones.
    EXPECT_EQ(posix::CPipeServer::nextConnectionNumber(), before + 3);

    // Data from a client without a user object is told; the listener reads it away.
    std::string got;
    serving.recorder->onData = [&](IPipeClient& client) {
        char buffer[5];
        client.read(buffer, 5);
        got.assign(buffer, 5);
    };
    first->write("hello", 5);
    ASSERT_TRUE(eventually([&] { return got == "hello"; }));
    // A client with a user object is left to that object.
    serving.server->getClient(1)->setUserObject(serving.server->getClient(1).get());
    second->write("quiet", 5);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    std::vector<std::string> events = serving.recorder->events();
    EXPECT_EQ(std::count(events.begin(), events.end(), "data"), 1);

    serving.server->getClientDisconnectedSignal()->reset();
    first->close();
    ASSERT_TRUE(serving.server->getClientDisconnectedSignal()->wait(5000));
    EXPECT_EQ(serving.server->getConnectionCount(), 1);
    events = serving.recorder->events();
    EXPECT_EQ(events.back(), "disconnected");
    EXPECT_EQ(std::count(events.begin(), events.end(), "disconnected"), 1);
    EXPECT_EQ(serving.server->getClient(0)->getUserObject().get(), serving.server->getClient(0).get());
    EXPECT_FALSE(serving.server->getClient(5));
}

TEST(CPipeServer, BroadcastReachesEveryClientEvenWhenOneCannotTakeIt) {
    StartedServer serving("broadcast");
    P<IPipeClient> first = serving.connect();
    const int refusing = rawConnect(utf8(serving.server->getPipePath()));
    ASSERT_GE(refusing, 0);
    P<IPipeClient> last = serving.connect();
    ASSERT_TRUE(eventually([&] { return serving.server->getConnectionCount() == 3; }));
    // The middle client will take nothing more: writes to it fail.
    ::shutdown(refusing, SHUT_RD);

    P<IPipeOutStream> all = serving.server->getOutStream();
    ASSERT_TRUE(all);
    all->writeFully("news", 4);
    for (const P<IPipeClient>& client : {first, last}) {
        char buffer[4];
        ASSERT_TRUE(client->read(buffer, 4));
        EXPECT_EQ(std::string(buffer, 4), "news");
    }
    ::close(refusing);
    first->close();
    last->close();
    ASSERT_TRUE(eventually([&] { return serving.server->getConnectionCount() == 0; }));
    EXPECT_FALSE(serving.server->getOutStream());
    try {
        serving.server->writeToAll("late", 4);
        FAIL() << "a broadcast without clients succeeded";
    } catch (const CException& error) {
        EXPECT_EQ(utf8(error.getMessage()), "Error write to server clients. No clients connected.");
    }
}

TEST(CPipeServer, StopEndsTheThreadClosesEveryClientAndRemovesTheSocket) {
    StartedServer serving("stop");
    P<IPipeClient> client = serving.connect();
    ASSERT_TRUE(eventually([&] { return serving.server->getConnectionCount() == 1; }));
    P<IPipeClient> held = serving.server->getClient(0);
    const std::string path = utf8(serving.server->getPipePath());
    EXPECT_TRUE(std::filesystem::exists(path));
    struct stat info {};
    ASSERT_EQ(::lstat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    serving.server->start();  // running already: nothing new
    serving.server->stop();
    EXPECT_FALSE(serving.server->isStarted());
    EXPECT_FALSE(serving.server->getListeningSignal()->isSet());
    EXPECT_EQ(serving.server->getConnectionCount(), 0);
    EXPECT_FALSE(held->isConnected());
    EXPECT_FALSE(std::filesystem::exists(path));
    char byte;
    EXPECT_THROW(client->read(&byte, 1), CFinishedError);
    EXPECT_FALSE(client->isConnected());
    EXPECT_THROW(client->read(&byte, 1), CException);  // now visibly gone: an invalid handle
    EXPECT_FALSE(client->writeByte(1));
    EXPECT_THROW(client->write("x", 1), CException);

    // Started again, it serves again.
    serving.server->start();
    EXPECT_TRUE(serving.server->isStarted());
    P<IPipeClient> again = serving.connect();
    EXPECT_TRUE(again->isConnected());
}

TEST(CPipeServer, StartFailsWhileAnotherServerServesTheName) {
    StartedServer serving("taken");
    P<IPipeServer> rival = pipes()->createServer(str(serving.name));
    try {
        rival->start();
        FAIL() << "two servers share a pipe";
    } catch (const CException& error) {
        EXPECT_EQ(utf8(error.getMessage()), "Error starting Pipe Server");
    }
    EXPECT_FALSE(rival->isStarted());
    // The rival's failure leaves the first server's socket alone.
    EXPECT_TRUE(serving.connect()->isConnected());

    // A socket file left by a server that died is taken over.
    const std::string name = uniqueName("stale");
    const std::string path = posix::CPipeClient::socketPathOf(str(name));
    const int dead = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(dead, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(dead);
    P<IPipeServer> heir = pipes()->createServer(str(name));
    heir->start();
    EXPECT_TRUE(pipes()->createClient(str(name))->connect());
    heir->stop();
}

TEST(CPipeServer, StopTickEndsTheListeningThreadByItself) {
    StartedServer serving("tick", 20);
    serving.server->setStopTick(getTickCount() + 100);
    ASSERT_TRUE(eventually([&] { return !serving.server->isStarted(); }));
    EXPECT_FALSE(pipes()->createClient(str(serving.name))->connect());
}

TEST(CPipeServer, WaitForClientAcceptsOneClientOrGivesUp) {
    const std::string name = uniqueName("wait");
    P<IPipeServer> server = pipes()->createServer(str(name));

    class Declining : public CObject, public virtual IPipeServer::IPipeCreatedListener {
    public:
        bool onPipeCreated() override { return false; }
    };
    EXPECT_FALSE(server->waitForClient(create<Declining>().get()));

    // The listener starts the "slave" once the pipe exists.
    std::thread slave;
    class Starting : public CObject, public virtual IPipeServer::IPipeCreatedListener {
    public:
        Starting(std::thread& slave, std::string name) : slave(slave), name(std::move(name)) {}
        bool onPipeCreated() override {
            slave = std::thread([name = name] {
                P<IPipeClient> client = pipes()->createClient(str(name));
                if (client->connect())
                    client->write("ready", 5);
                char ack;
                client->read(&ack, 1);
            });
            return true;
        }
        std::thread& slave;
        std::string name;
    };
    P<IPipeClient> accepted = server->waitForClient(create<Starting>(slave, name).get());
    ASSERT_TRUE(accepted);
    char ready[5];
    accepted->read(ready, 5);
    EXPECT_EQ(std::string(ready, 5), "ready");
    accepted->writeByte(1);
    slave.join();
    EXPECT_EQ(server->getConnectionCount(), 1);
    // Only one client: the pipe is gone after the wait.
    EXPECT_FALSE(pipes()->createClient(str(name))->connect());

    // A wait that nobody answers ends with stop.
    P<IPipeClient> none;
    std::thread waiter([&] { none = server->waitForClient(nullptr); });
    ASSERT_TRUE(eventually([&] { return std::filesystem::exists(utf8(server->getPipePath())); }));
    server->stop();
    waiter.join();
    EXPECT_FALSE(none);
}

TEST(CPipeClient, ReadsEndCleanlyWhenThePeerDiesOrTheClientCloses) {
    StartedServer serving("peer");
    // A peer that announces 100 bytes, sends 10 and is gone.
    const int raw = rawConnect(utf8(serving.server->getPipePath()));
    ASSERT_GE(raw, 0);
    ASSERT_TRUE(eventually([&] { return serving.server->getConnectionCount() == 1; }));
    P<IPipeClient> peer = serving.server->getClient(0);
    peer->setUserObject(peer.get());
    rawSend(raw, header(100) + "0123456789");
    ::close(raw);
    std::vector<char> buffer(100);
    EXPECT_THROW(peer->read(buffer.data(), 100), CFinishedError);

    // A damaged header is an error, not a huge message.
    const int damaged = rawConnect(utf8(serving.server->getPipePath()));
    ASSERT_TRUE(eventually([&] { return serving.server->getConnectionCount() >= 1 && serving.server->getClient(serving.server->getConnectionCount() - 1) != peer; }));
    P<IPipeClient> victim = serving.server->getClient(serving.server->getConnectionCount() - 1);
    victim->setUserObject(victim.get());
    rawSend(damaged, header(0xFFFFFFF0u));
    try {
        victim->read(buffer.data(), 1);
        FAIL() << "a damaged header was read";
    } catch (const CFinishedError&) {
        FAIL() << "a damaged header read as the end";
    } catch (const CException& error) {
        EXPECT_NE(utf8(error.getMessage()).find("Error read data from pipe: "), std::string::npos);
    }
    ::close(damaged);

    // Closing a client wakes its blocked reader instead of pulling the socket from under it.
    P<IPipeClient> client = serving.connect();
    std::atomic<bool> woke{false};
    std::thread reader([&] {
        char byte;
        try {
            client->read(&byte, 1);
        } catch (const CException&) {
            woke = true;
        }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    client->close();
    reader.join();
    EXPECT_TRUE(woke);
    EXPECT_FALSE(client->isConnected());
}

TEST(CPipeServer, RefusesClientsOfOtherUsers) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to start a client under another user id";
    StartedServer serving("refuse");
    const std::string path = utf8(serving.server->getPipePath());
    // Open the folder for the test, as a careless set-up might; the server's own check must still hold.
    const std::string folder = std::filesystem::path(path).parent_path();
    ::chmod(folder.c_str(), 0711);
    ::chmod(path.c_str(), 0666);
    const std::string file = std::filesystem::path(path).filename();
    const pid_t child = ::fork();
    if (child == 0) {
        // Entered while still root, so that only the folder itself needs to let the other user through.
        if (::chdir(folder.c_str()) != 0 || ::setresgid(65534, 65534, 65534) != 0 ||
            ::setresuid(65534, 65534, 65534) != 0)
            ::_exit(10);
        const int fd = rawConnect(file);
        if (fd < 0)
            ::_exit(11);
        // The server hangs up at once: the first read sees the end.
        char byte;
        ::_exit(::recv(fd, &byte, 1, 0) == 0 ? 0 : 12);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ::chmod(folder.c_str(), 0700);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(serving.server->getConnectionCount(), 0);
    EXPECT_TRUE(serving.recorder->events().empty());
}

TEST(RuntimeFolder, IsMadePrivateAndRefusedWhenAnotherUserOwnsIt) {
    const std::string folder = posix::privateRuntimeFolder();
    struct stat info {};
    ASSERT_EQ(::lstat(folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    ::chmod(folder.c_str(), 0755);
    posix::privateRuntimeFolder();  // ours: narrowed again
    ASSERT_EQ(::lstat(folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    // A link in its place is refused, whatever it points at.
    const std::string target = folder + "-elsewhere";
    std::filesystem::rename(folder, target);
    std::filesystem::create_directory_symlink(target, folder);
    EXPECT_THROW(posix::privateRuntimeFolder(), CException);
    EXPECT_FALSE(pipes()->createClient(str("x"))->connect());
    P<IPipeServer> server = pipes()->createServer(str("x"));
    EXPECT_THROW(server->start(), CException);
    std::filesystem::remove(folder);
    std::filesystem::rename(target, folder);

    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(folder.c_str(), 65534, 65534), 0);
        EXPECT_THROW(posix::privateRuntimeFolder(), CException);
        ASSERT_EQ(::chown(folder.c_str(), 0, 0), 0);
    }
    EXPECT_EQ(posix::runtimeFileName("a/b c%"), "a%2Fb%20c%25");
}
