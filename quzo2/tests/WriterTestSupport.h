// Helpers of the writer tests: temporary targets, feeding writers, independent checker programs, and a
// stream factory whose streams fail after a given number of bytes (a full disk without mounting one).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "Quzo2TestSupport.h"
#include "quzo2/audio/CQUZOContextAudio.h"
#include "quzo2/common/CLogManager.h"
#include "quzo2/common/IAudioFormat.h"
#include "testsupport/Fixtures.h"
#include "testsupport/RunTool.h"
#include "testsupport/TempHome.h"
#include "zimra/CGlobalObjFactory.h"
#include "zimra/CFileAccessDeniedError.h"
#include "zimra/CMemoryIOStream.h"
#include "zimra/Cast.h"
#include "zimra/CStreamError.h"
#include "zimra/IStreamManager.h"
#include "zimra/posix/CPathes.h"

// The package list names the Debian package of every checker; the second argument documents it here.
#define QUZO2_REQUIRE_TOOL(name, package) KILN_REQUIRE_TOOL(name)

namespace quzo2test {

inline zimra::String uriOf(const std::filesystem::path& path) {
    return zimra::posix::CPathes::uriOfPath(path.string())->toString();
}

inline std::string bytesAsString(const std::vector<int16_t>& samples) {
    return std::string(reinterpret_cast<const char*>(samples.data()), samples.size() * 2);
}

inline std::vector<int16_t> samplesFromBytes(const std::string& bytes) {
    std::vector<int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

// Hands the samples to the writer in chunks of `chunkFrames` frames (the last one shorter).
inline void writeSamples(quzo2::common::IAudioFormat& format, const std::vector<int16_t>& samples, int32_t channels,
                         int32_t chunkFrames = 4410) {
    const size_t step = static_cast<size_t>(chunkFrames) * static_cast<size_t>(channels);
    for (size_t at = 0; at < samples.size(); at += step) {
        const size_t count = std::min(step, samples.size() - at);
        format.writeAudioChunk(chunkOf(std::vector<int16_t>(samples.begin() + static_cast<long>(at),
                                                            samples.begin() + static_cast<long>(at + count))));
    }
}

inline zimra::P<quzo2::audio::IQUZOContextAudio> newContext() {
    return quzo2::audio::createAudioContext();
}

// The context's log as text, with XML's character references turned back into characters.
inline std::string logOf(quzo2::audio::IQUZOContextAudio& context) {
    std::string text = utf8(context.getLog()->getLogText());
    for (const auto& [reference, character] : {std::pair<std::string, std::string>{"&apos;", "'"}, {"&quot;", "\""},
                                               {"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}}) {
        for (size_t at = text.find(reference); at != std::string::npos; at = text.find(reference, at + 1))
            text.replace(at, reference.size(), character);
    }
    return text;
}

// An output stream in memory that throws once more than `limit` bytes would be stored.
class CFailingOutStream : public zimra::CMemoryIOStream {
public:
    explicit CFailingOutStream(int64_t limit) : limit(limit) {}
    void writeFully(const void* source, int32_t n) override {
        if (getPosition() + n > limit)
            throw zimra::CStreamError("no space left on the test medium");
        zimra::CMemoryIOStream::writeFully(source, n);
    }
    int32_t write(const void* source, int32_t n) override {
        writeFully(source, n);
        return n;
    }

private:
    int64_t limit;
};

// An output stream that keeps only its first bytes (the header) and counts the rest: a file of any size.
class CSinkOutStream : public zimra::CObject, public virtual zimra::ISeekableOutStream {
public:
    static constexpr int64_t kKept = 64;
    class CSinkMarker : public zimra::CObject, public virtual zimra::IStreamMarker {
    public:
        explicit CSinkMarker(int64_t position) : position(position) {}
        void dispose() override {}
        int64_t position;
    };
    int64_t getPosition() override { return position; }
    int64_t getSize() override { return size; }
    bool isClosed() override { return closed; }
    void close() override { closed = true; }
    zimra::P<zimra::IURI> getURI() override { return nullptr; }
    void writeFully(const void* source, int32_t n) override {
        const uint8_t* bytes = static_cast<const uint8_t*>(source);
        for (int32_t i = 0; i < n && position + i < kKept; ++i)
            kept[static_cast<size_t>(position + i)] = bytes[i];
        position += n;
        size = std::max(size, position);
    }
    int32_t write(const void* source, int32_t n) override {
        writeFully(source, n);
        return n;
    }
    void flush() override {}
    zimra::P<zimra::IStreamMarker> createMarker() override { return zimra::create<CSinkMarker>(position); }
    void reset(const zimra::P<zimra::IStreamMarker>& marker) override {
        position = zimra::checkedCast<CSinkMarker>(marker.get())->position;
    }
    void seek(int64_t to) override { position = to; }
    void seekFromEnd(int64_t offset) override { position = size + offset; }
    void seekRelative(int64_t offset) override { position += offset; }
    uint32_t keptUInt32(int64_t at) const {
        return static_cast<uint32_t>(kept[static_cast<size_t>(at)] | (kept[static_cast<size_t>(at + 1)] << 8) |
                                     (kept[static_cast<size_t>(at + 2)] << 16) |
                                     (static_cast<uint32_t>(kept[static_cast<size_t>(at + 3)]) << 24));
    }

private:
    uint8_t kept[kKept] = {};
    int64_t position = 0;
    int64_t size = 0;
    bool closed = false;
};

// Serves "failtest:" URIs with failing output streams and "sinktest:" URIs with one shared sink stream,
// and refuses "deniedtest:" URIs as a file system refuses a target without write permission, while it is
// registered.
class CFailingStreamFactory : public zimra::CObject, public virtual zimra::IStreamFactory {
public:
    explicit CFailingStreamFactory(int64_t limit) : sink(zimra::create<CSinkOutStream>()), limit(limit) {}
    zimra::P<zimra::ISeekableOutStream> tryCreateSeekableOutStream(const zimra::IURI& uri, int32_t, int32_t,
                                                                   bool) override {
        if (uri.isScheme("sinktest"))
            return sink;
        if (uri.isScheme("deniedtest"))
            throw zimra::CFileAccessDeniedError(&uri);
        if (!uri.isScheme("failtest"))
            return nullptr;
        return zimra::create<CFailingOutStream>(limit);
    }
    zimra::P<CSinkOutStream> sink;
    zimra::P<zimra::ISeekableOutStream> createSeekableOutStream(const zimra::IURI& uri, int32_t share, int32_t mode,
                                                                bool deleteOnClose) override {
        return zimra::streamOrNotFound(tryCreateSeekableOutStream(uri, share, mode, deleteOnClose), uri);
    }
    zimra::P<zimra::IOutStream> tryCreateOutStream(const zimra::IURI& uri, int32_t share, int32_t mode,
                                                   bool deleteOnClose) override {
        return tryCreateSeekableOutStream(uri, share, mode, deleteOnClose);
    }
    zimra::P<zimra::IOutStream> createOutStream(const zimra::IURI& uri, int32_t share, int32_t mode,
                                                bool deleteOnClose) override {
        return createSeekableOutStream(uri, share, mode, deleteOnClose);
    }
    zimra::P<zimra::IResetableOutStream> tryCreateResetableOutStream(const zimra::IURI& uri, int32_t share,
                                                                     int32_t mode, bool deleteOnClose) override {
        return tryCreateSeekableOutStream(uri, share, mode, deleteOnClose);
    }
    zimra::P<zimra::IResetableOutStream> createResetableOutStream(const zimra::IURI& uri, int32_t share, int32_t mode,
                                                                  bool deleteOnClose) override {
        return createSeekableOutStream(uri, share, mode, deleteOnClose);
    }
    zimra::P<zimra::IInStream> tryCreateInStream(const zimra::IURI&, int32_t) override { return nullptr; }
    zimra::P<zimra::IInStream> createInStream(const zimra::IURI& uri, int32_t) override {
        return zimra::streamOrNotFound(zimra::P<zimra::IInStream>(), uri);
    }
    zimra::P<zimra::IResetableInStream> tryCreateResetableInStream(const zimra::IURI&, int32_t) override {
        return nullptr;
    }
    zimra::P<zimra::IResetableInStream> createResetableInStream(const zimra::IURI& uri, int32_t) override {
        return zimra::streamOrNotFound(zimra::P<zimra::IResetableInStream>(), uri);
    }
    zimra::P<zimra::ISeekableInStream> tryCreateSeekableInStream(const zimra::IURI&, int32_t) override {
        return nullptr;
    }
    zimra::P<zimra::ISeekableInStream> createSeekableInStream(const zimra::IURI& uri, int32_t) override {
        return zimra::streamOrNotFound(zimra::P<zimra::ISeekableInStream>(), uri);
    }
    zimra::P<zimra::IIOStream> tryCreateIOStream(const zimra::IURI&, int32_t, int32_t, bool) override {
        return nullptr;
    }
    zimra::P<zimra::IIOStream> createIOStream(const zimra::IURI& uri, int32_t, int32_t, bool) override {
        return zimra::streamOrNotFound(zimra::P<zimra::IIOStream>(), uri);
    }
    zimra::P<zimra::IResetableIOStream> tryCreateResetableIOStream(const zimra::IURI&, int32_t, int32_t,
                                                                   bool) override {
        return nullptr;
    }
    zimra::P<zimra::IResetableIOStream> createResetableIOStream(const zimra::IURI& uri, int32_t, int32_t,
                                                                bool) override {
        return zimra::streamOrNotFound(zimra::P<zimra::IResetableIOStream>(), uri);
    }
    zimra::P<zimra::ISeekableIOStream> tryCreateSeekableIOStream(const zimra::IURI&, int32_t, int32_t,
                                                                 bool) override {
        return nullptr;
    }
    zimra::P<zimra::ISeekableIOStream> createSeekableIOStream(const zimra::IURI& uri, int32_t, int32_t,
                                                              bool) override {
        return zimra::streamOrNotFound(zimra::P<zimra::ISeekableIOStream>(), uri);
    }

private:
    int64_t limit;
};

// Registers a failing-stream factory with the global stream manager for the scope's duration.
class FailingStreams {
public:
    explicit FailingStreams(int64_t limit = 0) : factory(zimra::create<CFailingStreamFactory>(limit)) {
        zimra::CGlobalObjFactory::get<zimra::IStreamManager>()->addStreamFactory(factory.get());
    }
    ~FailingStreams() { zimra::CGlobalObjFactory::get<zimra::IStreamManager>()->removeStreamFactory(factory.get()); }
    FailingStreams(const FailingStreams&) = delete;
    FailingStreams& operator=(const FailingStreams&) = delete;
    CSinkOutStream& sink() { return *factory->sink; }

private:
    zimra::P<CFailingStreamFactory> factory;
};

}  // namespace quzo2test
