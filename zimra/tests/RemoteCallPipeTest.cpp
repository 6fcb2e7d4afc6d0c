// Remote calls between two processes over a named pipe: calls, answers, one-way calls and streamed data in
// both directions, and a peer that sends garbage, one that dies mid-message and one that never answers.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "StreamTestSupport.h"
#include "zimra/CFinishedError.h"
#include "zimra/CGlobalObjFactory.h"
#include "zimra/CMemoryBlock.h"
#include "zimra/CRemoteException.h"
#include "zimra/CRemoteFunction.h"
#include "zimra/CRemoteStreamClient.h"
#include "zimra/CRemoteVarInteger.h"
#include "zimra/CRemoteVarInteger64.h"
#include "zimra/CRemoteVarObject.h"
#include "zimra/CRemoteVarString.h"
#include "zimra/CRemoteVoid.h"
#include "zimra/Create.h"
#include "zimra/IPipeClient.h"
#include "zimra/IPipeManager.h"
#include "zimra/IPipeServer.h"
#include "zimra/StringConversion.h"

extern char** environ;

using namespace zimra;
using streamtest::utf8;

namespace {

using Clock = std::chrono::steady_clock;

bool eventually(const std::function<bool()>& condition, int milliseconds = 10000) {
    const auto giveUp = Clock::now() + std::chrono::milliseconds(milliseconds);
    while (!condition()) {
        if (Clock::now() > giveUp)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

class Add : public CRemoteFunction {
public:
    Add(int32_t x = 0, int32_t y = 0)
        : CRemoteFunction(String("add")), a(create<CRemoteVarInteger>(String("a"), x)),
          b(create<CRemoteVarInteger>(String("b"), y)), sum(create<CRemoteVarInteger>(String("Result"))) {
        addParameter(a);
        addParameter(b);
        addResult(sum);
    }
    void execute() override { sum->setValue(a->getValue() + b->getValue()); }
    P<CRemoteVarInteger> a, b, sum;
};

class Echo : public CRemoteFunction {
public:
    explicit Echo(const String& value)
        : CRemoteFunction(String("echo")), text(create<CRemoteVarString>(String("text"), value)) {
        addParameter(text);
        addResult(create<CRemoteVarString>(String("Result")));
    }
    void execute() override {}
    P<CRemoteVarString> text;
};

class Blob : public CRemoteFunction {
public:
    explicit Blob(const P<IMemoryBlock>& block)
        : CRemoteFunction(String("blob")), size(create<CRemoteVarInteger64>(String("Result"))),
          sum(create<CRemoteVarInteger64>(String("sum"))) {
        addParameter(create<CRemoteVarObject>(String("data"), P<ISerializable>(block)));
        addResult(size);
        addResult(sum);
    }
    void execute() override {}
    P<CRemoteVarInteger64> size, sum;
};

class Callback : public CRemoteFunction {
public:
    Callback() : CRemoteFunction(String("callback")) { addResult(create<CRemoteVarString>(String("Result"))); }
    void execute() override {}
};

// What the peer may call on this side.
class Hello : public CRemoteFunction {
public:
    Hello() : CRemoteFunction(String("hello")), pid(create<CRemoteVarInteger>(String("pid"))),
              result(create<CRemoteVarString>(String("Result"))) {
        addParameter(pid);
        addResult(result);
    }
    void execute() override {
        result->setValue(String("hello ") + String::fromInt(pid->getValue()));
        ++calls;
    }
    P<CRemoteVarInteger> pid;
    P<CRemoteVarString> result;
    std::atomic<int> calls{0};
};

class Ping : public CRemoteFunction {
public:
    Ping() : CRemoteFunction(String("ping")), result(create<CRemoteVarString>(String("Result"))) { addResult(result); }
    void execute() override { result->setValue(String("pong")); }
    P<CRemoteVarString> result;
};

class Notify : public CRemoteVoid {
public:
    Notify() : CRemoteVoid(String("notify")), value(create<CRemoteVarInteger>(String("value"))) { addParameter(value); }
    void execute() override { last = value->getValue(); }
    P<CRemoteVarInteger> value;
    std::atomic<int32_t> last{0};
};

// The helper program on the other end of a pipe this test serves.
class Peer : public CObject, public virtual IPipeServer::IPipeCreatedListener {
public:
    explicit Peer(const char* mode) : mode(mode) {
        static std::atomic<int> counter{0};
        name = "remote-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        server = get<IPipeManager>()->createServer(fromUTF8(std::string_view(name)));
        client = server->waitForClient(this);
        if (client)
            endpoint = create<CRemoteStreamClient>(P<IInStream>(client->getInStream()),
                                                   P<IOutStream>(client->getOutStream()));
    }
    ~Peer() override { finish(); }

    bool onPipeCreated() override {
        const std::string program = std::string(KILN_BINARY_DIR) + "/bin/zimra_remote_peer";
        std::vector<char*> argv{const_cast<char*>(program.c_str()), const_cast<char*>(name.c_str()),
                                const_cast<char*>(mode)};
        argv.push_back(nullptr);
        return ::posix_spawn(&child, program.c_str(), nullptr, nullptr, argv.data(), environ) == 0;
    }

    // The peer's exit status, killed when it has not ended within the time.
    int finish(int milliseconds = 10000) {
        if (endpoint) {
            endpoint->stopWorkInThread();
            endpoint = nullptr;
        }
        if (client)
            client->close();
        if (server)
            server->stop();
        if (child > 0 && exitStatus < 0) {
            int status = 0;
            const auto giveUp = Clock::now() + std::chrono::milliseconds(milliseconds);
            while (::waitpid(child, &status, WNOHANG) == 0) {
                if (Clock::now() > giveUp) {
                    ::kill(child, SIGKILL);
                    ::waitpid(child, &status, 0);
                    exitStatus = 1000;
                    return exitStatus;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        return exitStatus;
    }

    const char* mode;
    std::string name;
    pid_t child = -1;
    int exitStatus = -1;
    P<IPipeServer> server;
    P<IPipeClient> client;
    P<CRemoteStreamClient> endpoint;
};

TEST(RemoteCallPipe, TwoProcessesCallEachOtherWithAnswersOneWayCallsAndStreamedData) {
    P<Peer> peer = create<Peer>("serve");
    ASSERT_TRUE(peer->endpoint);
    CRemoteStreamClient& here = *peer->endpoint;
    P<Hello> hello = create<Hello>();
    here.registerProcedure(hello);
    here.registerProcedure(create<Ping>());
    here.setTimeout(20000);
    here.workInThread(5);

    P<Add> add = create<Add>(2, 3);
    EXPECT_EQ(here.callInteger(*add), 5);
    P<Echo> echo = create<Echo>(fromUTF8(std::string_view("gr\xC3\xBC\xC3\x9F")));
    EXPECT_EQ(utf8(here.callString(*echo)), "echo: gr\xC3\xBC\xC3\x9F");
    // The peer calls back into this process while this process waits for the answer.
    P<Callback> callback = create<Callback>();
    EXPECT_EQ(utf8(here.callString(*callback)), "called back: pong");
    // Streamed data: 8 MiB in one object parameter.
    P<IMemoryBlock> block = CMemoryBlock::create(8 << 20);
    int64_t sum = 0;
    for (int32_t i = 0; i < block->getSize(); ++i)
        sum += (block->getData()[i] = static_cast<uint8_t>(i * 7));
    P<Blob> blob = create<Blob>(block);
    here.call(*blob);
    EXPECT_EQ(blob->size->getValue(), 8 << 20);
    EXPECT_EQ(blob->sum->getValue(), sum);
    // Many calls from two threads of this side at once, while the peer's own call comes in.
    std::thread other([&] {
        for (int i = 0; i < 100; ++i) {
            P<Add> more = create<Add>(i, 1);
            EXPECT_EQ(here.callInteger(*more), i + 1);
        }
    });
    for (int i = 0; i < 100; ++i) {
        P<Add> more = create<Add>(i, i);
        EXPECT_EQ(here.callInteger(*more), 2 * i);
    }
    other.join();
    EXPECT_TRUE(eventually([&] { return hello->calls.load() == 1; }));

    here.quit();
    EXPECT_EQ(peer->finish(), 0);
}

TEST(RemoteCallPipe, GarbageFromThePeerIsDroppedAndTheNextCallServed) {
    P<Peer> peer = create<Peer>("garbage");
    ASSERT_TRUE(peer->endpoint);
    P<Notify> notify = create<Notify>();
    peer->endpoint->registerProcedure(notify);
    peer->endpoint->registerProcedure(create<Add>());
    peer->endpoint->workInThread(5);
    EXPECT_TRUE(eventually([&] { return notify->last.load() == 42; }));
    EXPECT_TRUE(peer->endpoint->isWorking());
    EXPECT_EQ(peer->finish(), 0);
}

TEST(RemoteCallPipe, APeerThatDiesMidMessageFailsTheCallAtOnce) {
    P<Peer> peer = create<Peer>("die");
    ASSERT_TRUE(peer->endpoint);
    const auto start = Clock::now();
    P<Add> add = create<Add>(1, 2);
    EXPECT_ANY_THROW(peer->endpoint->call(*add));
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
    // Later calls fail as quickly: the pipe is gone.
    P<Add> again = create<Add>(1, 2);
    EXPECT_THROW(peer->endpoint->call(*again), CException);
    EXPECT_EQ(peer->finish(), 7);
}

TEST(RemoteCallPipe, APeerThatNeverAnswersTimesOut) {
    P<Peer> peer = create<Peer>("silent");
    ASSERT_TRUE(peer->endpoint);
    peer->endpoint->setTimeout(400);
    const auto start = Clock::now();
    P<Add> add = create<Add>(1, 2);
    try {
        peer->endpoint->call(*add);
        ADD_FAILURE() << "answered";
    } catch (const CRemoteException& error) {
        EXPECT_EQ(utf8(error.getMessage()), "Remote call timed out: add");
    }
    const auto waited = Clock::now() - start;
    EXPECT_GE(waited, std::chrono::milliseconds(350));
    EXPECT_LT(waited, std::chrono::seconds(5));
    EXPECT_TRUE(peer->endpoint->getInStream()->isClosed());
    EXPECT_EQ(peer->finish(), 0);
}

TEST(RemoteCallPipe, TheWorkThreadEndsWhenThePipeCloses) {
    P<Peer> peer = create<Peer>("serve");
    ASSERT_TRUE(peer->endpoint);
    P<Hello> hello = create<Hello>();
    peer->endpoint->registerProcedure(hello);
    peer->endpoint->workInThread(5);
    EXPECT_FALSE(peer->endpoint->processNextCall());  // the work thread serves instead
    EXPECT_TRUE(eventually([&] { return hello->calls.load() == 1; }));
    peer->endpoint->quit();
    EXPECT_TRUE(eventually([&] { return !peer->endpoint->isWorking(); }));
    // No lock is left held: a call fails at once instead of waiting.
    P<Add> add = create<Add>(1, 1);
    EXPECT_THROW(peer->endpoint->call(*add), CException);
    EXPECT_EQ(peer->finish(), 0);
}

}  // namespace
