// The resettable input-stream emulator over streams that cannot seek, and the observable output stream.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "StreamTestSupport.h"
#include "zimra/CCastError.h"
#include "zimra/CEndOfStreamError.h"
#include "zimra/CInvalidArgError.h"
#include "zimra/CMemoryIOStream.h"
#include "zimra/CObservableOutStream.h"
#include "zimra/CResetableInStreamEmulator.h"
#include "zimra/Create.h"

using namespace zimra;
namespace fs = std::filesystem;

namespace {

// A pipe-like source: no seeking, a given starting position, and a log of the block sizes asked of it.
class PipeSource : public CObject, public virtual IInStream {
public:
    PipeSource(std::string bytes, int64_t start = 0) : bytes(std::move(bytes)), start(start) {}
    int64_t getPosition() override { return start + static_cast<int64_t>(at); }
    int64_t getSize() override { return -1; }
    bool isClosed() override { return closed; }
    void close() override { closed = true; }
    P<IURI> getURI() override { return nullptr; }
    void readFully(void* destination, int32_t n) override {
        if (read(destination, n) != n)
            throw CEndOfStreamError();
    }
    int32_t read(void* destination, int32_t n) override {
        asked.push_back(n);
        const size_t count = std::min(static_cast<size_t>(n), bytes.size() - at);
        std::memcpy(destination, bytes.data() + at, count);
        at += count;
        return static_cast<int32_t>(count);
    }
    int32_t readSome(void* destination, int32_t n) override { return read(destination, n); }
    void skipFully(int32_t n) override {
        if (skip(n) != n)
            throw CEndOfStreamError();
    }
    int32_t skip(int32_t n) override {
        const size_t count = std::min(static_cast<size_t>(n), bytes.size() - at);
        at += count;
        return static_cast<int32_t>(count);
    }
    int32_t skipSome(int32_t n) override { return skip(n); }
    bool isEndOfStream() override { return at >= bytes.size(); }

    std::string bytes;
    size_t at = 0;
    int64_t start;
    bool closed = false;
    std::vector<int32_t> asked;
};

std::string patterned(size_t n) {
    std::string bytes(n, '\0');
    for (size_t i = 0; i < n; ++i)
        bytes[i] = static_cast<char>((i * 13 + i / 256) & 0xFF);
    return bytes;
}

std::string readBytes(IInStream& in, int32_t n) {
    std::string out(static_cast<size_t>(n), '\0');
    in.readFully(out.data(), n);
    return out;
}

size_t filesIn(const fs::path& folder) {
    if (!fs::exists(folder))
        return 0;
    return static_cast<size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

fs::path cacheFolder() {
    return fs::path(std::getenv("XDG_CACHE_HOME")) / "kilnworks27";
}

class Listener : public CObject, public virtual IOutStreamListener {
public:
    Listener(std::string& log, char name, bool answer) : log(log), name(name), answer(answer) {}
    bool onWrite(int32_t bytes) override {
        log += name + std::to_string(bytes) + ";";
        return answer;
    }
    std::string& log;
    char name;
    bool answer;
};

}  // namespace

TEST(CResetableInStreamEmulator, ReadsStraightThroughWithoutMarkers) {
    P<PipeSource> source = create<PipeSource>(patterned(500), 10);
    P<CResetableInStreamEmulator> emulator = create<CResetableInStreamEmulator>(source);
    EXPECT_EQ(emulator->getPosition(), 10);
    EXPECT_EQ(readBytes(*emulator, 200), source->bytes.substr(0, 200));
    EXPECT_EQ(emulator->skip(100), 100);
    EXPECT_EQ(emulator->getPosition(), 310);
    EXPECT_EQ(filesIn(cacheFolder()), 0u);
    EXPECT_EQ(emulator->getCachePath(), "");
}

TEST(CResetableInStreamEmulator, ResetReplaysCachedBytesThenContinuesAtTheSource) {
    P<PipeSource> source = create<PipeSource>(patterned(1000));
    P<CResetableInStreamEmulator> emulator = create<CResetableInStreamEmulator>(source);
    P<IStreamMarker> start = emulator->createMarker();
    const std::string path = emulator->getCachePath();
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(fs::path(path).parent_path(), cacheFolder());

    const std::string first = readBytes(*emulator, 100);
    EXPECT_EQ(first, source->bytes.substr(0, 100));
    emulator->reset(start);
    EXPECT_EQ(emulator->getPosition(), 0);
    EXPECT_EQ(readBytes(*emulator, 50), first.substr(0, 50));
    source->asked.clear();
    EXPECT_EQ(readBytes(*emulator, 80), source->bytes.substr(50, 80));
    EXPECT_EQ(source->asked, std::vector<int32_t>{30});  // 50 from the cache, 30 from the source
    EXPECT_EQ(emulator->getPosition(), 130);

    start->dispose();
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(readBytes(*emulator, 20), source->bytes.substr(130, 20));
}

TEST(CResetableInStreamEmulator, CachedBytesAreNotTheEndOfTheStream) {
    P<PipeSource> source = create<PipeSource>("abcdef");
    P<CResetableInStreamEmulator> emulator = create<CResetableInStreamEmulator>(source);
    P<IStreamMarker> start = emulator->createMarker();
    char buffer[16];
    EXPECT_EQ(emulator->read(buffer, 16), 6);
    EXPECT_TRUE(emulator->isEndOfStream());
    emulator->reset(start);
    EXPECT_FALSE(emulator->isEndOfStream());
    EXPECT_EQ(emulator->readSome(buffer, 16), 6);
    EXPECT_EQ(std::string(buffer, 6), "abcdef");
    EXPECT_TRUE(emulator->isEndOfStream());
    EXPECT_THROW(emulator->readFully(buffer, 1), CEndOfStreamError);
}

TEST(CResetableInStreamEmulator, SkippedBytesArePulledThroughTheCache) {
    P<PipeSource> source = create<PipeSource>(patterned(5000));
    P<CResetableInStreamEmulator> emulator = create<CResetableInStreamEmulator>(source);
    P<IStreamMarker> start = emulator->createMarker();
    emulator->skipFully(3000);
    EXPECT_EQ(source->asked, (std::vector<int32_t>{1024, 1024, 952}));
    EXPECT_EQ(fs::file_size(emulator->getCachePath()), 3000u);
    emulator->reset(start);
    EXPECT_EQ(readBytes(*emulator, 3000), source->bytes.substr(0, 3000));

    // A short source ends a counting skip early.
    P<PipeSource> shortSource = create<PipeSource>(patterned(1500));
    P<CResetableInStreamEmulator> shortEmulator = create<CResetableInStreamEmulator>(shortSource);
    P<IStreamMarker> mark = shortEmulator->createMarker();
    EXPECT_EQ(shortEmulator->skip(3000), 1500);
    shortEmulator->reset(mark);
    EXPECT_EQ(shortEmulator->skip(3000), 1500);
}

TEST(CResetableInStreamEmulator, MarkersAreCheckedAndOutliveNothing) {
    P<PipeSource> source = create<PipeSource>(patterned(100));
    P<CResetableInStreamEmulator> emulator = create<CResetableInStreamEmulator>(source);
    P<CResetableInStreamEmulator> other = create<CResetableInStreamEmulator>(create<PipeSource>("xyz"));
    P<IStreamMarker> foreign = other->createMarker();
    EXPECT_THROW(emulator->reset(foreign), CInvalidArgError);
    P<IStreamMarker> plain = create<CMemoryIOStream>()->createMarker();
    EXPECT_THROW(emulator->reset(plain), CCastError);

    P<IStreamMarker> a = emulator->createMarker();
    readBytes(*emulator, 10);
    P<IStreamMarker> b = emulator->createMarker();
    const std::string path = emulator->getCachePath();
    a.reset();  // released without dispose: same as dispose
    EXPECT_TRUE(fs::exists(path));
    emulator->reset(b);
    EXPECT_EQ(readBytes(*emulator, 5), source->bytes.substr(10, 5));
    emulator->close();
    EXPECT_TRUE(source->closed);
    EXPECT_FALSE(fs::exists(path));
    EXPECT_THROW(emulator->reset(b), CInvalidArgError);

    // A marker that outlives its emulator is inert.
    const std::string otherPath = other->getCachePath();
    other.reset();
    EXPECT_FALSE(fs::exists(otherPath));
    foreign->dispose();
    foreign.reset();
}

TEST(CObservableOutStream, ListenersHearEveryBlockButOnlyTheCopyCanBeStopped) {
    P<CMemoryIOStream> target = create<CMemoryIOStream>();
    P<CObservableOutStream> out = create<CObservableOutStream>(target);
    std::string log;
    P<Listener> yes = create<Listener>(log, 'a', true), no = create<Listener>(log, 'b', false);
    out->addListener(yes.get());
    out->addFrailListener(no.get());

    P<PipeSource> input = create<PipeSource>("0123456789");
    out->copyObserved(*input, nullptr, 4);
    EXPECT_EQ(log, "a4;b4;");
    EXPECT_EQ(target->getSize(), 0);

    log.clear();
    out->writeFully("xyz", 3);
    EXPECT_EQ(out->write("12", 2), 2);
    EXPECT_EQ(log, "a3;b3;a2;b2;");
    EXPECT_EQ(streamtest::bytesOf(*target), "xyz12");

    out->removeListener(no.get());
    out->removeListener(yes.get());
    log.clear();
    out->copyObserved(*input, nullptr, 4);  // the stopped block was read: the rest follows
    EXPECT_EQ(log, "");
    EXPECT_EQ(streamtest::bytesOf(*target), "xyz12456789");
    EXPECT_EQ(out->getPosition(), target->getPosition());
    EXPECT_THROW(out->copyObserved(*input, nullptr, 0), CInvalidArgError);
}
