// One end of a named pipe of this platform: a connected AF_UNIX stream socket carrying framed messages.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#include "zimra/CObject.h"
#include "zimra/IPipeClient.h"
#include "zimra/String.h"
#include "zimra/posix/CPipeFrameReader.h"

namespace zimra::posix {

// The socket is closed only by close() and the destructor, after every reader and writer has left it; a
// peer found gone only shuts it down, which wakes blocked readers.
class CPipeClient : public CObject, public virtual IPipeClient {
public:
    // The connecting end of the named pipe.
    explicit CPipeClient(const String& name);
    // The server's end of an accepted connection: the socket belongs to the client from now on.
    explicit CPipeClient(int socket);
    ~CPipeClient() override;
    CPipeClient(const CPipeClient&) = delete;
    CPipeClient& operator=(const CPipeClient&) = delete;

    bool connect() override;
    bool close() override;
    bool isConnected() override;
    bool write(const void* data, int32_t n) override;
    bool writeByte(uint8_t value) override;
    bool read(void* buffer, int32_t n) override;
    int32_t getAvailableBytes() override;
    P<IPipeInStream> getInStream() override;
    P<IPipeOutStream> getOutStream() override;
    P<IBase> getUserObject() override;
    void setUserObject(IBase* object) override;

    // The socket file of a pipe name; CError when the runtime folder is not private.
    static std::string socketPathOf(const String& name);
    // The pipes' socket buffers, as large as the Windows pipes' buffers.
    static void setBufferSizes(int socket);
    // The user id of the process at the other end of a connected socket, -1 when unknown.
    static long peerUserOf(int socket);

    class CInStream;
    class COutStream;

private:
    class CSocketSource;
    int currentSocket();
    void sendMessage(const void* data, int32_t n);

    const String name;
    std::mutex stateMutex;                 // guards socket and userObject
    std::recursive_mutex readMutex;        // held by a reader for a whole read
    std::mutex writeMutex;                 // keeps each message whole
    int socket = -1;
    std::atomic<bool> peerGone{false};
    CPipeFrameReader frames;
    P<IBase> userObject;
    P<CInStream> inStream;
    P<COutStream> outStream;
};

}  // namespace zimra::posix
