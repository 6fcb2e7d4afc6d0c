// The endpoint of the remote-call protocol over one in-stream and one out-stream (in practice a pipe).
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "zimra/CObject.h"
#include "zimra/CRemoteFunction.h"
#include "zimra/CRemoteProc.h"
#include "zimra/CRemoteVoid.h"
#include "zimra/IDataInStream.h"
#include "zimra/IDataOutStream.h"
#include "zimra/IInStream.h"
#include "zimra/IMemoryBlock.h"
#include "zimra/IMemoryManager.h"
#include "zimra/IMutex.h"
#include "zimra/IOutStream.h"
#include "zimra/IRemote.h"
#include "zimra/ISerializable.h"
#include "zimra/P.h"

namespace zimra {

class CMemoryIOStream;

// One object both calls procedures of the peer and serves the peer's calls to procedures registered with
// it, on request (processNextCall, serveCall) or on a work thread that polls a named pipe.
//
// Every outgoing message is assembled in the scratch block and written with one write. Reading is guarded:
// texts longer than CRemoteVar::kMaxTextBytes are refused before they are waited for, and after a message
// that cannot be read (garbage, a wrong name, an unknown procedure) the bytes already waiting are dropped,
// so that the next message is read from its start. A function call that fails on the serving side is
// answered with an "Error:" text, so that its caller is never left waiting.
//
// Calls of the peer that arrive while this side waits for an answer are served in between, so that both
// sides may call each other at the same time. Lock order: call lock, then stream lock.
//
// With a time-out set, a peer that leaves an answer (or a message it has begun) unfinished for longer
// ends the connection: the in-stream is closed, since the two sides are out of step from then on, and
// the call fails with CRemoteException "Remote call timed out: NAME". A closed pipe is CFinishedError.
class CRemoteStreamClient : public CObject, public virtual IRemote {
public:
    // The one-way procedure "Quit": its execute calls the endpoint's quit.
    class QuitProc : public CRemoteVoid {
    public:
        explicit QuitProc(IRemote* remote);
        void execute() override;

    private:
        IRemote* remote;
    };

    // The longest kind, name or answer text a peer may send.
    static constexpr int32_t kMaxHeaderBytes = 64 * 1024;

    CRemoteStreamClient(const P<IInStream>& inStream, const P<IOutStream>& outStream);
    ~CRemoteStreamClient() override;
    CRemoteStreamClient(const CRemoteStreamClient&) = delete;
    CRemoteStreamClient& operator=(const CRemoteStreamClient&) = delete;

    bool processNextCall() override;
    void quit() override;
    P<IDataInStream> getInStream() override;
    P<IDataOutStream> getOutStream() override;

    // Starts a thread that serves incoming calls; the in-stream must be a named-pipe in-stream
    // (CRemoteException "Work in Thread only possible with named Pipe Streams" otherwise). While nothing
    // has arrived it sleeps pollMilliseconds; it tests for arrived bytes and serves them under the call
    // lock, so no call of this side can begin in between. It ends when stopped or when the pipe closes.
    // Nothing happens while one runs already.
    virtual void workInThread(int32_t pollMilliseconds);
    virtual void stopWorkInThread();
    // Keeps the manager and takes a new 1 MiB scratch block from it.
    virtual void setMemoryManager(const P<IMemoryManager>& manager);
    virtual P<IMemoryManager> getMemoryManager();

    // Enters the procedure under its name; a second one of the same name replaces the first.
    void registerProcedure(const P<CRemoteProc>& procedure);
    // The longest wait for an answer, or for the rest of a message that has begun to arrive; 0 (the
    // default) waits without limit.
    void setTimeout(int32_t milliseconds);
    bool isWorking() const { return working.load(); }

    // One remote call; afterwards a function's result variables hold the answer.
    void call(CRemoteProc& procedure);
    // Calls a function and returns its first result, which must be of the named kind (CCastError otherwise).
    bool callBool(CRemoteFunction& function);
    int32_t callInteger(CRemoteFunction& function);
    double callDouble(CRemoteFunction& function);
    String callString(CRemoteFunction& function);
    // Reads the answer into target when it is given.
    P<ISerializable> callObject(CRemoteFunction& function, const P<ISerializable>& target);

    // Reads and executes one incoming call; true when a call was executed.
    bool serveCall();

private:
    String readHeader();
    // Serves the call whose kind text was just read.
    bool serveIncoming(const String& kind);
    void readAnswer(CRemoteProc& procedure);
    void readResults(CRemoteFunction& function);
    // Drops the bytes that are waiting to be read, after a message that could not be read to its end.
    void discardPending();
    // Writes what the message buffer holds in one write and empties it.
    void sendMessage();
    void answerError(const String& message);
    void workLoop();
    P<CRemoteVar> firstResult(CRemoteFunction& function);
    // Starts (or ends) the time-out of one wait; the watchdog closes the in-stream when it runs out.
    void armTimeout();
    void disarmTimeout();
    void watchLoop();

    P<IInStream> rawIn;
    P<IOutStream> rawOut;
    P<IDataInStream> dataIn;
    P<IDataOutStream> dataOut;
    P<IMutex> streamLock;
    P<IMutex> callLock;
    // Keyed by the UTF-8 bytes of the name, so that names compare exactly.
    std::map<std::string, P<CRemoteProc>> procedures;
    P<IMemoryManager> memoryManager;
    P<IMemoryBlock> scratch;
    P<CMemoryIOStream> messageBuffer;
    P<IDataOutStream> messageWriter;
    int32_t pollInterval = 50;
    std::thread worker;
    std::atomic<bool> stopRequested{false};
    std::atomic<bool> working{false};
    std::mutex stopMutex;
    std::condition_variable stopWake;

    std::atomic<int32_t> timeout{0};
    std::thread watchdog;
    std::mutex watchMutex;
    std::condition_variable watchWake;
    std::chrono::steady_clock::time_point deadline;
    bool armed = false;
    bool watchdogEnds = false;
    std::atomic<bool> timedOut{false};
};

}  // namespace zimra
