// Benchmark of remote calls over a named pipe (an AF_UNIX socket pair): round trips of a small call and
// data streamed in 1 MiB object parameters.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <atomic>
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
#include "zimra/Create.h"
#include "zimra/IPipeClient.h"
#include "zimra/IPipeManager.h"
#include "zimra/IPipeServer.h"
#include "zimra/StringConversion.h"

using namespace zimra;

namespace {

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

class Blob : public CRemoteFunction {
public:
    explicit Blob(const P<IMemoryBlock>& block)
        : CRemoteFunction(String("blob")), data(create<CRemoteVarObject>(String("data"), P<ISerializable>(block))),
          size(create<CRemoteVarInteger64>(String("Result"))) {
        addParameter(data);
        addResult(size);
    }
    void execute() override {
        IMemoryBlock* block = dynamic_cast<IMemoryBlock*>(data->getValue().get());
        size->setValue(block ? block->getSize() : -1);
    }
    P<CRemoteVarObject> data;
    P<CRemoteVarInteger64> size;
};

class NoListener : public CObject, public virtual IPipeServer::IPipeCreatedListener {
public:
    explicit NoListener(std::atomic<bool>& ready) : ready(ready) {}
    bool onPipeCreated() override {
        ready = true;
        return true;
    }
    std::atomic<bool>& ready;
};

// Two endpoints of one pipe in this process; the serving one answers on a thread of its own, reading
// with blocking reads (no polling), as a slave's main loop does.
struct Connection {
    Connection() {
        const std::string name = "bench-remote-" + std::to_string(::getpid());
        server = get<IPipeManager>()->createServer(fromUTF8(std::string_view(name)));
        std::atomic<bool> ready{false};
        std::thread accept([&] {
            P<NoListener> listener = create<NoListener>(ready);
            served = server->waitForClient(listener.get());
        });
        while (!ready)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        caller = get<IPipeManager>()->createClient(fromUTF8(std::string_view(name)));
        caller->connect();
        accept.join();
        callingSide = create<CRemoteStreamClient>(P<IInStream>(caller->getInStream()), P<IOutStream>(caller->getOutStream()));
        servingSide = create<CRemoteStreamClient>(P<IInStream>(served->getInStream()), P<IOutStream>(served->getOutStream()));
        servingSide->registerProcedure(create<Add>());
        servingSide->registerProcedure(create<Blob>(CMemoryBlock::create(0)));
        worker = std::thread([this] {
            try {
                for (;;)
                    servingSide->processNextCall();
            } catch (const CException&) {
                // The pipe closed: the benchmark is over.
            }
        });
    }
    ~Connection() {
        caller->close();
        served->close();
        worker.join();
        server->stop();
    }
    P<IPipeServer> server;
    P<IPipeClient> served;
    P<IPipeClient> caller;
    P<CRemoteStreamClient> callingSide;
    P<CRemoteStreamClient> servingSide;
    std::thread worker;
};

void BM_RemoteRoundTrip(benchmark::State& state) {
    Connection connection;
    P<Add> add = create<Add>();
    int32_t i = 0;
    for (auto _ : state) {
        add->a->setValue(i);
        add->b->setValue(1);
        if (connection.callingSide->callInteger(*add) != i + 1)
            state.SkipWithError("wrong sum");
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RemoteRoundTrip)->Unit(benchmark::kMicrosecond)->MinTime(2.0)->UseRealTime();

void BM_RemoteStreamedData(benchmark::State& state) {
    Connection connection;
    const int32_t size = static_cast<int32_t>(state.range(0));
    P<IMemoryBlock> block = CMemoryBlock::create(size);
    for (int32_t k = 0; k < size; ++k)
        block->getData()[k] = static_cast<uint8_t>(k);
    P<Blob> blob = create<Blob>(block);
    for (auto _ : state) {
        connection.callingSide->call(*blob);
        if (blob->size->getValue() != size)
            state.SkipWithError("wrong size");
    }
    state.SetBytesProcessed(state.iterations() * size);
}
BENCHMARK(BM_RemoteStreamedData)->Arg(1 << 20)->Arg(64 << 10)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
