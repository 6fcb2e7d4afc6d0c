// Makes any input stream resettable: bytes read after the first marker are kept in a temporary cache file.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "zimra/CObject.h"
#include "zimra/CURI.h"
#include "zimra/IInStream.h"
#include "zimra/IMutex.h"
#include "zimra/IResetableIOStream.h"
#include "zimra/IResetableInStream.h"
#include "zimra/IStreamManager.h"
#include "zimra/IStreamMarker.h"
#include "zimra/P.h"

namespace zimra {

// Without markers it reads straight through the source and touches no file. The first marker starts a cache
// file; resetting to a marker replays the cached
// bytes before the source is read again. The file is deleted when the last marker goes. The cache file is a
// temporary file of the system service.
//
// Every operation runs under the emulator's own re-entrant mutex.
class CResetableInStreamEmulator : public CObject, public virtual IResetableInStream {
public:
    class IMarker : public virtual IStreamMarker {
    public:
        virtual int64_t getPosition() = 0;
        virtual P<IStreamMarker> getCacheMarker() = 0;
    };

    // Keeps only a plain pointer to its emulator, which forgets it when either goes away.
    class CMarker : public CObject, public virtual IMarker {
    public:
        CMarker(CResetableInStreamEmulator* emulator, int64_t position, const P<IStreamMarker>& cacheMarker);
        ~CMarker() override;
        CMarker(const CMarker&) = delete;
        CMarker& operator=(const CMarker&) = delete;

        int64_t getPosition() override { return position; }
        P<IStreamMarker> getCacheMarker() override { return cacheMarker; }
        void dispose() override;

    private:
        friend class CResetableInStreamEmulator;
        // Lets go of the cache marker and of the emulator without telling it.
        void detach();

        CResetableInStreamEmulator* emulator;
        int64_t position;
        P<IStreamMarker> cacheMarker;
    };

    // A null stream manager means the global one.
    explicit CResetableInStreamEmulator(const P<IInStream>& source, const P<IStreamManager>& streams = nullptr);
    ~CResetableInStreamEmulator() override;
    CResetableInStreamEmulator(const CResetableInStreamEmulator&) = delete;
    CResetableInStreamEmulator& operator=(const CResetableInStreamEmulator&) = delete;

    int64_t getPosition() override;
    int64_t getSize() override;
    bool isClosed() override;
    // Closes the source and deletes the cache; markers cannot be reset to any more.
    void close() override;
    P<IURI> getURI() override;

    void readFully(void* destination, int32_t n) override;
    int32_t read(void* destination, int32_t n) override;
    int32_t readSome(void* destination, int32_t n) override;
    void skipFully(int32_t n) override;
    int32_t skip(int32_t n) override;
    int32_t skipSome(int32_t n) override;
    bool isEndOfStream() override;

    // The cache file that cannot be made or opened fails with the stream manager's error.
    P<IStreamMarker> createMarker() override;
    // A marker of another class raises CCastError; one of another emulator, or one whose cache is gone,
    // CInvalidArgError.
    void reset(const P<IStreamMarker>& marker) override;

    // The cache file's path while there is a cache, else empty.
    std::string getCachePath();

private:
    enum class ReadKind { fully, counted, some };

    int32_t readFrom(void* destination, int32_t n, ReadKind kind);
    int32_t skipFrom(int32_t n, ReadKind kind);
    void startCache();
    void dropCache();
    void removeMarker(CMarker* marker);

    P<IMutex> mutex;
    P<IInStream> source;
    int64_t position;
    int64_t cacheEnd = 0;
    P<IStreamManager> streams;
    P<IResetableIOStream> cache;
    P<CURI> cacheURI;
    std::vector<CMarker*> markers;
    std::unique_ptr<uint8_t[]> skipBuffer;
};

}  // namespace zimra
