// The remote-call endpoint: sending calls and reading answers, serving incoming calls, the work thread.
#include "zimra/CRemoteStreamClient.h"

#include <exception>
#include <utility>

#include "MessageText.h"
#include "zimra/CAbortedError.h"
#include "zimra/CCastError.h"
#include "zimra/CDataInStream.h"
#include "zimra/CDataOutStream.h"
#include "zimra/CFinishedError.h"
#include "zimra/CMemoryIOStream.h"
#include "zimra/CMemoryManager.h"
#include "zimra/CRemoteException.h"
#include "zimra/CRemoteVarBool.h"
#include "zimra/CRemoteVarDouble.h"
#include "zimra/CRemoteVarInteger.h"
#include "zimra/CRemoteVarObject.h"
#include "zimra/CRemoteVarString.h"
#include "zimra/CScopedLock.h"
#include "zimra/CStreamError.h"
#include "zimra/Cast.h"
#include "zimra/Create.h"
#include "zimra/IMutexFactory.h"
#include "zimra/IPipeInStream.h"
#include "zimra/ISeekableInStream.h"
#include "zimra/StringConversion.h"

namespace zimra {

namespace remote_stream_client {

constexpr int32_t kScratchBytes = 1024 * 1024;
constexpr int32_t kCachedBlocks = 30;

template <class Data, class Raw>
P<Data> dataStreamOver(const P<Raw>& raw) {
    if (Data* existing = cast<Data>(static_cast<IBase*>(raw.get())))
        return P<Data>(existing);
    return nullptr;
}

// The failures of the connection itself, which no message-level handling may swallow.
bool isConnectionError(const std::exception& error) {
    return dynamic_cast<const CStreamError*>(&error) || dynamic_cast<const CFinishedError*>(&error) ||
           dynamic_cast<const CAbortedError*>(&error);
}

}  // namespace remote_stream_client

CRemoteStreamClient::QuitProc::QuitProc(IRemote* remote) : CRemoteVoid(String("Quit")), remote(remote) {}

void CRemoteStreamClient::QuitProc::execute() {
    if (remote)
        remote->quit();
}

CRemoteStreamClient::CRemoteStreamClient(const P<IInStream>& inStream, const P<IOutStream>& outStream)
    : rawIn(inStream), rawOut(outStream), streamLock(createMutex()), callLock(createMutex()) {
    if (rawIn) {
        dataIn = remote_stream_client::dataStreamOver<IDataInStream>(rawIn);
        if (!dataIn)
            dataIn = create<CDataInStream>(rawIn);
    }
    if (rawOut) {
        dataOut = remote_stream_client::dataStreamOver<IDataOutStream>(rawOut);
        if (!dataOut)
            dataOut = create<CDataOutStream>(rawOut);
    }
    setMemoryManager(create<CMemoryManager>(remote_stream_client::kCachedBlocks));
}

CRemoteStreamClient::~CRemoteStreamClient() {
    try {
        stopWorkInThread();
    } catch (...) {
        // A destructor must not throw; the thread has been joined or was never started.
    }
    {
        std::lock_guard<std::mutex> guard(watchMutex);
        watchdogEnds = true;
    }
    watchWake.notify_all();
    if (watchdog.joinable())
        watchdog.join();
}

void CRemoteStreamClient::setTimeout(int32_t milliseconds) { timeout = milliseconds > 0 ? milliseconds : 0; }

void CRemoteStreamClient::armTimeout() {
    const int32_t limit = timeout.load();
    if (limit <= 0)
        return;
    std::lock_guard<std::mutex> guard(watchMutex);
    deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limit);
    armed = true;
    if (!watchdog.joinable())
        watchdog = std::thread([this] { watchLoop(); });
    watchWake.notify_all();
}

void CRemoteStreamClient::disarmTimeout() {
    std::lock_guard<std::mutex> guard(watchMutex);
    armed = false;
}

void CRemoteStreamClient::watchLoop() {
    std::unique_lock<std::mutex> guard(watchMutex);
    while (!watchdogEnds) {
        if (!armed) {
            watchWake.wait(guard);
            continue;
        }
        if (watchWake.wait_until(guard, deadline) == std::cv_status::timeout && armed &&
            std::chrono::steady_clock::now() >= deadline) {
            armed = false;
            timedOut = true;
            guard.unlock();
            try {
                // Wakes the reader; the connection is out of step from here on anyway.
                rawIn->close();
            } catch (...) {
            }
            guard.lock();
        }
    }
}

bool CRemoteStreamClient::processNextCall() {
    if (working.load())
        return false;
    return serveCall();
}

void CRemoteStreamClient::quit() {
    P<QuitProc> quitProc = create<QuitProc>(this);
    call(*quitProc);
}

P<IDataInStream> CRemoteStreamClient::getInStream() { return dataIn; }

P<IDataOutStream> CRemoteStreamClient::getOutStream() { return dataOut; }

void CRemoteStreamClient::setMemoryManager(const P<IMemoryManager>& manager) {
    CScopedLock lock(streamLock);
    memoryManager = manager;
    scratch = manager->createMemoryBlock(remote_stream_client::kScratchBytes);
    scratch->setSize(0);
    messageBuffer = create<CMemoryIOStream>(scratch);
    messageWriter = create<CDataOutStream>(messageBuffer);
}

P<IMemoryManager> CRemoteStreamClient::getMemoryManager() { return memoryManager; }

void CRemoteStreamClient::registerProcedure(const P<CRemoteProc>& procedure) {
    CScopedLock lock(streamLock);
    procedures[detail::utf8Of(procedure->getName())] = procedure;
}

String CRemoteStreamClient::readHeader() { return CRemoteVar::readText(*dataIn, kMaxHeaderBytes); }

void CRemoteStreamClient::sendMessage() {
    const P<IMemoryBlock> block = messageBuffer->getMemoryBlock();
    try {
        rawOut->writeFully(block->getData(), block->getSize());
        rawOut->flush();
    } catch (...) {
        messageBuffer->clear();
        throw;
    }
    messageBuffer->clear();
}

void CRemoteStreamClient::discardPending() {
    // Only what has arrived is dropped: waiting for more would block on a peer that sent nothing further.
    if (IPipeInStream* pipe = cast<IPipeInStream>(static_cast<IBase*>(rawIn.get()))) {
        try {
            for (int32_t available; (available = pipe->getAvailableBytes()) > 0;) {
                if (rawIn->skip(available) <= 0)
                    break;
            }
        } catch (const CException&) {
            // A pipe that cannot be read any further has nothing left to drop.
        }
        return;
    }
    ISeekableInStream* seekable = cast<ISeekableInStream>(static_cast<IBase*>(rawIn.get()));
    if (!seekable)
        return;
    int64_t pending = seekable->getSize() - seekable->getPosition();
    while (pending > 0) {
        const int32_t piece = pending > INT32_MAX ? INT32_MAX : static_cast<int32_t>(pending);
        const int32_t skipped = rawIn->skip(piece);
        if (skipped <= 0)
            break;
        pending -= skipped;
    }
}

void CRemoteStreamClient::answerError(const String& message) {
    try {
        messageBuffer->clear();
        messageWriter->writeString(String("Error: ") + message);
        sendMessage();
    } catch (...) {
        // The caller's own failure is the one to report; a connection that cannot take the answer is
        // reported by the next read or write anyway.
    }
}

void CRemoteStreamClient::call(CRemoteProc& procedure) {
    CScopedLock outer(callLock);
    CScopedLock inner(streamLock);
    messageBuffer->clear();
    messageWriter->writeString(procedure.isVoid() ? String("void") : String("function"));
    messageWriter->writeString(procedure.getName());
    for (const P<CRemoteVar>& parameter : procedure.getParameters())
        parameter->serialize(*messageWriter);
    sendMessage();
    if (procedure.isVoid())
        return;

    struct Armed {
        CRemoteStreamClient& client;
        explicit Armed(CRemoteStreamClient& client) : client(client) { client.armTimeout(); }
        ~Armed() { client.disarmTimeout(); }
    } armed(*this);
    try {
        readAnswer(procedure);
    } catch (const std::exception&) {
        if (timedOut.exchange(false))
            throw CRemoteException(String("Remote call timed out: ") + procedure.getName());
        throw;
    }
}

void CRemoteStreamClient::readAnswer(CRemoteProc& procedure) {
    for (;;) {
        String answer;
        try {
            answer = readHeader();
        } catch (const CRemoteException&) {
            discardPending();
            throw;
        }
        const std::string text = detail::utf8Of(answer);
        if (text == "void" || text == "function") {
            // The peer called us while we waited: serve it, then go on waiting for our own answer.
            try {
                serveIncoming(answer);
            } catch (const std::exception& error) {
                if (remote_stream_client::isConnectionError(error))
                    throw;
                // Answered (or dropped) by serveIncoming; the failure belongs to the peer's call.
            }
            continue;
        }
        if (text.find("Error:") != std::string::npos)
            throw CRemoteException(answer);
        if (text == "return") {
            if (CRemoteFunction* function = dynamic_cast<CRemoteFunction*>(&procedure))
                readResults(*function);
            return;
        }
        if (text == "notfound")
            throw CRemoteException(String("Remote Procedure not found on host: ") + procedure.getName());
        discardPending();
        throw CRemoteException(String("Unexpected return received: ") + answer);
    }
}

void CRemoteStreamClient::readResults(CRemoteFunction& function) {
    try {
        for (const P<CRemoteVar>& result : function.getResults())
            result->deserialize(*dataIn);
    } catch (const CRemoteException&) {
        discardPending();
        throw;
    }
}

P<CRemoteVar> CRemoteStreamClient::firstResult(CRemoteFunction& function) {
    if (function.getResults().empty())
        throw CRemoteException(String("Remote function without result: ") + function.getName());
    return function.getResults().front();
}

bool CRemoteStreamClient::callBool(CRemoteFunction& function) {
    P<CRemoteVar> first = firstResult(function);
    CRemoteVarBool* result = checkedCast<CRemoteVarBool>(static_cast<IBase*>(first.get()));
    call(function);
    return result->getValue();
}

int32_t CRemoteStreamClient::callInteger(CRemoteFunction& function) {
    P<CRemoteVar> first = firstResult(function);
    CRemoteVarInteger* result = checkedCast<CRemoteVarInteger>(static_cast<IBase*>(first.get()));
    call(function);
    return result->getValue();
}

double CRemoteStreamClient::callDouble(CRemoteFunction& function) {
    P<CRemoteVar> first = firstResult(function);
    CRemoteVarDouble* result = checkedCast<CRemoteVarDouble>(static_cast<IBase*>(first.get()));
    call(function);
    return result->getValue();
}

String CRemoteStreamClient::callString(CRemoteFunction& function) {
    P<CRemoteVar> first = firstResult(function);
    CRemoteVarString* result = checkedCast<CRemoteVarString>(static_cast<IBase*>(first.get()));
    call(function);
    return result->getValue();
}

P<ISerializable> CRemoteStreamClient::callObject(CRemoteFunction& function, const P<ISerializable>& target) {
    P<CRemoteVar> first = firstResult(function);
    CRemoteVarObject* result = checkedCast<CRemoteVarObject>(static_cast<IBase*>(first.get()));
    if (target)
        result->setObject(target);
    call(function);
    return result->getValue();
}

bool CRemoteStreamClient::serveCall() {
    CScopedLock lock(streamLock);
    String kind;
    try {
        kind = readHeader();
    } catch (const CRemoteException&) {
        discardPending();
        return false;
    } catch (const CAbortedError&) {
        return false;
    }
    // The rest of the message, once it has begun, must not keep this side waiting without end.
    struct Armed {
        CRemoteStreamClient& client;
        explicit Armed(CRemoteStreamClient& client) : client(client) { client.armTimeout(); }
        ~Armed() { client.disarmTimeout(); }
    } armed(*this);
    try {
        return serveIncoming(kind);
    } catch (const std::exception&) {
        if (timedOut.exchange(false))
            throw CRemoteException(String("Remote call timed out: ") + kind);
        throw;
    }
}

bool CRemoteStreamClient::serveIncoming(const String& kind) {
    const std::string kindText = detail::utf8Of(kind);
    const bool wantsAnswer = kindText == "function";
    if (!wantsAnswer && kindText != "void") {
        discardPending();
        return false;
    }

    P<CRemoteProc> procedure;
    try {
        const String name = readHeader();
        const auto found = procedures.find(detail::utf8Of(name));
        if (found == procedures.end()) {
            discardPending();
            if (name->isEmpty())
                return false;
            if (wantsAnswer) {
                messageBuffer->clear();
                messageWriter->writeString(String("notfound"));
                sendMessage();
                return false;
            }
            throw CRemoteException(String("Remote Procedure not found on this computer"));
        }
        procedure = found->second;
        for (const P<CRemoteVar>& parameter : procedure->getParameters())
            parameter->deserialize(*dataIn);
    } catch (const CRemoteException& error) {
        discardPending();
        if (wantsAnswer)
            answerError(error.getMessage());
        throw;
    }

    try {
        procedure->execute();
    } catch (const CException& error) {
        if (wantsAnswer)
            answerError(error.getMessage());
        throw;
    } catch (const std::exception& error) {
        if (wantsAnswer)
            answerError(fromUTF8(std::string_view(error.what())));
        throw;
    }

    // The answer follows the kind that was received, so that the two sides stay in step even when they
    // disagree on whether the procedure is a function.
    if (wantsAnswer) {
        messageBuffer->clear();
        messageWriter->writeString(String("return"));
        if (CRemoteFunction* function = dynamic_cast<CRemoteFunction*>(procedure.get())) {
            for (const P<CRemoteVar>& result : function->getResults())
                result->serialize(*messageWriter);
        }
        sendMessage();
    }
    return true;
}

void CRemoteStreamClient::workInThread(int32_t pollMilliseconds) {
    if (!cast<IPipeInStream>(static_cast<IBase*>(rawIn.get())))
        throw CRemoteException(String("Work in Thread only possible with named Pipe Streams"));
    if (working.load())
        return;
    if (worker.joinable())
        worker.join();
    pollInterval = pollMilliseconds > 0 ? pollMilliseconds : 50;
    stopRequested = false;
    working = true;
    worker = std::thread([this] { workLoop(); });
}

void CRemoteStreamClient::stopWorkInThread() {
    {
        std::lock_guard<std::mutex> guard(stopMutex);
        stopRequested = true;
    }
    stopWake.notify_all();
    if (IPipeInStream* pipe = cast<IPipeInStream>(static_cast<IBase*>(rawIn.get())))
        pipe->cancel();
    if (worker.joinable())
        worker.join();
    working = false;
}

void CRemoteStreamClient::workLoop() {
    IPipeInStream* pipe = cast<IPipeInStream>(static_cast<IBase*>(rawIn.get()));
    for (;;) {
        bool served = false;
        {
            // Tested and served under the call lock: no call of this side can begin in between and take
            // the arrived bytes, nor can this thread sit in a read that a call then waits behind.
            CScopedLock lock(callLock);
            if (stopRequested.load() || rawIn->isClosed())
                break;
            if (pipe->getAvailableBytes() > 0) {
                served = true;
                try {
                    serveCall();
                } catch (const CFinishedError&) {
                    break;
                } catch (const std::exception&) {
                    // A call that failed was answered or dropped; the next pass serves the next one.
                }
            }
        }
        if (!served) {
            std::unique_lock<std::mutex> guard(stopMutex);
            stopWake.wait_for(guard, std::chrono::milliseconds(pollInterval), [this] { return stopRequested.load(); });
        }
    }
    working = false;
}

}  // namespace zimra
