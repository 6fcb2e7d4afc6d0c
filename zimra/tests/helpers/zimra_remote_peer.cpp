// The other process of the remote-call tests: connects to the test's pipe and behaves as its mode says.
//   serve    serves "add", "echo", "blob", "callback" and "Quit" on a work thread, and calls the test's
//            "hello" once from its main thread; ends on "Quit" or when the pipe closes
//   garbage  sends bytes that are no message, then, after a pause, a valid one-way call "notify"
//   die      answers "add" with half an answer and ends at once
//   silent   reads calls and never answers
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "zimra/CException.h"
#include "zimra/CGlobalObjFactory.h"
#include "zimra/CMemoryBlock.h"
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
#include "zimra/StringConversion.h"

using namespace zimra;

namespace {

std::atomic<bool> quitting{false};

class Add : public CRemoteFunction {
public:
    Add() : CRemoteFunction(String("add")), a(create<CRemoteVarInteger>(String("a"))),
            b(create<CRemoteVarInteger>(String("b"))), sum(create<CRemoteVarInteger>(String("Result"))) {
        addParameter(a);
        addParameter(b);
        addResult(sum);
    }
    void execute() override { sum->setValue(a->getValue() + b->getValue()); }
    P<CRemoteVarInteger> a, b, sum;
};

class Echo : public CRemoteFunction {
public:
    Echo() : CRemoteFunction(String("echo")), text(create<CRemoteVarString>(String("text"))),
             result(create<CRemoteVarString>(String("Result"))) {
        addParameter(text);
        addResult(result);
    }
    void execute() override { result->setValue(String("echo: ") + text->getValue()); }
    P<CRemoteVarString> text, result;
};

// Streamed data: a memory block in, its size and a checksum out.
class Blob : public CRemoteFunction {
public:
    Blob() : CRemoteFunction(String("blob")),
             data(create<CRemoteVarObject>(String("data"), P<ISerializable>(CMemoryBlock::create(0)))),
             size(create<CRemoteVarInteger64>(String("Result"))), sum(create<CRemoteVarInteger64>(String("sum"))) {
        addParameter(data);
        addResult(size);
        addResult(sum);
    }
    void execute() override {
        IMemoryBlock* block = dynamic_cast<IMemoryBlock*>(data->getValue().get());
        int64_t total = 0;
        if (block)
            for (int32_t i = 0; i < block->getSize(); ++i)
                total += block->getData()[i];
        size->setValue(block ? block->getSize() : -1);
        sum->setValue(total);
    }
    P<CRemoteVarObject> data;
    P<CRemoteVarInteger64> size, sum;
};

// Calls back into the test process while it waits for this call's answer.
class Ping : public CRemoteFunction {
public:
    Ping() : CRemoteFunction(String("ping")), result(create<CRemoteVarString>(String("Result"))) { addResult(result); }
    void execute() override {}
    P<CRemoteVarString> result;
};

class Callback : public CRemoteFunction {
public:
    explicit Callback(CRemoteStreamClient* endpoint)
        : CRemoteFunction(String("callback")), endpoint(endpoint), result(create<CRemoteVarString>(String("Result"))) {
        addResult(result);
    }
    void execute() override {
        P<Ping> ping = create<Ping>();
        result->setValue(String("called back: ") + endpoint->callString(*ping));
    }
    CRemoteStreamClient* endpoint;
    P<CRemoteVarString> result;
};

class Quit : public CRemoteVoid {
public:
    Quit() : CRemoteVoid(String("Quit")) {}
    void execute() override { quitting = true; }
};

class Hello : public CRemoteFunction {
public:
    Hello() : CRemoteFunction(String("hello")), from(create<CRemoteVarInteger>(String("pid"))),
              result(create<CRemoteVarString>(String("Result"))) {
        addParameter(from);
        addResult(result);
        from->setValue(static_cast<int32_t>(::getpid()));
    }
    void execute() override {}
    P<CRemoteVarInteger> from;
    P<CRemoteVarString> result;
};

std::string text(const std::string& s) {
    const uint32_t n = static_cast<uint32_t>(s.size());
    return std::string{char(n & 0xFF), char((n >> 8) & 0xFF), char((n >> 16) & 0xFF), char(n >> 24)} + s;
}

// Answers "add" with the start of an answer and ends the process in the middle of it.
class DyingAdd : public Add {
public:
    explicit DyingAdd(IOutStream* out) : out(out) {}
    void execute() override {
        const std::string half = text("return") + std::string("\x06\0\0\0Res", 7);
        out->writeFully(half.data(), static_cast<int32_t>(half.size()));
        ::_exit(7);
    }
    IOutStream* out;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: zimra_remote_peer PIPE MODE\n");
        return 2;
    }
    const std::string mode = argv[2];
    P<IPipeClient> pipe = get<IPipeManager>()->createClient(fromUTF8(std::string_view(argv[1])));
    if (!pipe->connect()) {
        std::fprintf(stderr, "cannot connect to %s\n", argv[1]);
        return 3;
    }
    P<IInStream> in(pipe->getInStream());
    P<IOutStream> out(pipe->getOutStream());
    try {
        if (mode == "garbage") {
            const char garbage[] = "\xFF\xFF\xFF\x7Fnot a message at all";
            out->writeFully(garbage, sizeof garbage - 1);
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            const std::string bad = text("function") + text("add") + text("b") + std::string(4, '\0');
            out->writeFully(bad.data(), static_cast<int32_t>(bad.size()));
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            const std::string notify = text("void") + text("notify") + text("value") + std::string("\x2A\0\0\0", 4);
            out->writeFully(notify.data(), static_cast<int32_t>(notify.size()));
            // The answers to what was sent are read and dropped until the test closes the pipe.
            char scrap[4096];
            while (pipe->isConnected()) {
                if (in->read(scrap, sizeof scrap) == 0)
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            return 0;
        }
        if (mode == "silent") {
            char scrap[4096];
            while (pipe->isConnected()) {
                if (in->read(scrap, sizeof scrap) == 0)
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            return 0;
        }
        P<CRemoteStreamClient> endpoint = create<CRemoteStreamClient>(in, out);
        if (mode == "die") {
            // Waits for the call, then sends the start of the answer and ends mid-message.
            endpoint->registerProcedure(create<DyingAdd>(out.get()));
            while (!in->isClosed())
                endpoint->serveCall();
            return 0;
        }
        endpoint->registerProcedure(create<Add>());
        endpoint->registerProcedure(create<Echo>());
        endpoint->registerProcedure(create<Blob>());
        endpoint->registerProcedure(create<Callback>(endpoint.get()));
        endpoint->registerProcedure(create<Quit>());
        endpoint->setTimeout(20000);
        endpoint->workInThread(5);
        P<Hello> hello = create<Hello>();
        const std::string greeting = [&] {
            const String answer = endpoint->callString(*hello);
            const String utf8 = toUTF8Encoded(answer);
            return std::string(reinterpret_cast<const char*>(utf8->getData()), static_cast<size_t>(utf8->getByteLength()));
        }();
        if (greeting != "hello " + std::to_string(::getpid()))
            return 4;
        while (!quitting && endpoint->isWorking())
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        endpoint->stopWorkInThread();
        return quitting ? 0 : 5;
    } catch (const CException& error) {
        std::fprintf(stderr, "peer failed: %s\n", error.what());
        return 6;
    }
}
