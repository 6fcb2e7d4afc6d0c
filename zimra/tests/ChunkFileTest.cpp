// Tests of the chunk-file library: layout on disk, in-place editing with open chunks, and damaged input.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "testsupport/Fixtures.h"
#include "testsupport/RunTool.h"
#include "testsupport/TempHome.h"
#include "zimra/chf/CChunkFile.h"
#include "zimra/chf/CChunkFileError.h"
#include "zimra/chf/CMemStream.h"

#include "zimra/chf/CReadStream2ChfStream.h"

namespace {

using Bytes = std::vector<unsigned char>;
using chf::makeId;

// Releases on scope exit; tests that check what a release does call release() themselves.
template <class T>
class Held {
public:
    explicit Held(T* object) : object_(object) {}
    ~Held() {
        if (object_) {
            try {
                object_->release();
            } catch (...) {
            }
        }
    }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    T* operator->() const { return object_; }
    T* get() const { return object_; }
    void release() {
        T* object = object_;
        object_ = nullptr;
        object->release();
    }

private:
    T* object_;
};

Bytes contentOf(chf::CMemStream* stream) {
    const unsigned char* data = stream->getData();
    return Bytes(data, data + stream->getSize());
}

chf::CMemStream* streamWith(const Bytes& bytes) {
    auto* stream = new chf::CMemStream();
    if (!bytes.empty())
        stream->write(bytes.data(), static_cast<int>(bytes.size()));
    stream->seek(0);
    return stream;
}

void put(chf::IStream* stream, const std::string& text) {
    stream->write(text.data(), static_cast<int>(text.size()));
}

std::string readAll(chf::CChunkStream* stream) {
    std::string text(stream->getSize(), '\0');
    stream->seek(0);
    stream->read(text.data(), static_cast<int>(text.size()));
    return text;
}

std::string idText(chf::ChunkId id) {
    std::string text(4, '\0');
    for (int i = 0; i < 4; ++i)
        text[i] = static_cast<char>(id >> (8 * i));
    return text;
}

// Raw bytes in the documented layout, for input our own writer would never produce.
struct RawFile {
    Bytes bytes;
    RawFile& magic(const char* text) {
        Bytes field(8, 0);
        std::memcpy(field.data(), text, std::strlen(text));
        bytes.insert(bytes.end(), field.begin(), field.end());
        return *this;
    }
    RawFile& u64(std::uint64_t value) {
        for (int i = 0; i < 8; ++i)
            bytes.push_back(static_cast<unsigned char>(value >> (8 * i)));
        return *this;
    }
    RawFile& text(const std::string& value) {
        bytes.insert(bytes.end(), value.begin(), value.end());
        return *this;
    }
    RawFile& chunk(const char* id, std::uint64_t size) { return text(id).u64(size); }
};

// The chunk tree as the independent parser in dump_chunks.py sees it.
std::string dumpWithPython(const Bytes& bytes, const std::vector<std::string>& containers = {}) {
    const auto path = kiln::test::makeTempDir("chunks") / "file.chf";
    kiln::test::writeFile(path, bytes.data(), bytes.size());
    std::vector<std::string> argv{"python3", KILN_SOURCE_DIR "/zimra/tests/dump_chunks.py", path.string()};
    argv.insert(argv.end(), containers.begin(), containers.end());
    const auto result = kiln::test::runTool(argv);
    EXPECT_TRUE(result.ok()) << result.out << result.err;
    return result.out;
}

// Every chunk of the payload, depth first, as "id size" lines; containers are walked into.
void walk(chf::CChunkIterator* iterator, const std::vector<std::string>& containers, int depth,
          std::string& out) {
    iterator->rewind();
    while (iterator->next()) {
        const std::string id = idText(iterator->getId());
        out += std::string(2 * depth, ' ') + id + " " + std::to_string(iterator->getChunkSize()) + "\n";
        if (std::find(containers.begin(), containers.end(), id) != containers.end()) {
            Held<chf::CChunkIterator> inner(iterator->openIterator());
            walk(inner.get(), containers, depth + 1, out);
        }
    }
}

TEST(ChfChunkFile, CreateThenAddChunkGivesTheDocumentedThirtyTwoBytes) {
    Held<chf::CMemStream> stream(new chf::CMemStream());
    chf::CChunkFile* file = chf::CChunkFile::create(stream.get(), "CRV--DIF");
    chf::CChunkIterator* vers = file->addChunk(makeId("VERS"), 0);
    vers->write("\x01\x02\x03\x04", 4);
    vers->release();
    file->release();

    const Bytes bytes = contentOf(stream.get());
    const std::string expectedHex = "4352562d2d444946" "1000000000000000" "56455253" "0400000000000000" "01020304";
    const auto path = kiln::test::makeTempDir("golden") / "golden.chf";
    kiln::test::writeFile(path, bytes.data(), bytes.size());
    KILN_REQUIRE_TOOL("xxd");
    const auto hex = kiln::test::runTool({"xxd", "-p", "-c", "64", path.string()});
    ASSERT_TRUE(hex.ok()) << hex.err;
    EXPECT_EQ(hex.out, expectedHex + "\n");
}

TEST(ChfChunkFile, ShortMagicIsZeroPaddedAndReadBack) {
    Held<chf::CMemStream> stream(new chf::CMemStream());
    chf::CChunkFile* created = chf::CChunkFile::create(stream.get(), "ABCDE");
    EXPECT_EQ(created->getMagic(), "ABCDE");
    created->release();
    EXPECT_EQ(contentOf(stream.get()), (RawFile{}.text(std::string("ABCDE\0\0\0", 8)).u64(0).bytes));

    stream->seek(0);
    Held<chf::CChunkFile> opened(chf::CChunkFile::open(stream.get()));
    EXPECT_EQ(opened->getMagic(), "ABCDE");
    EXPECT_FALSE(opened->next());
}

TEST(ChfChunkFile, NestedChunksWrittenTogetherMatchAnIndependentParser) {
    Held<chf::CMemStream> stream(new chf::CMemStream());
    {
        Held<chf::CChunkFile> file(chf::CChunkFile::create(stream.get(), "CRV--DIF"));
        Held<chf::CChunkIterator> vers(file->addChunk(makeId("VERS"), 0));
        Held<chf::CChunkIterator> sess(file->addChunk(makeId("SESS"), 0));
        Held<chf::CChunkIterator> difl(file->addChunk(makeId("DIFL"), 2));
        // Written out of order, with all chunks open at once.
        Held<chf::CChunkIterator> sesn(sess->addChunk(makeId("SESN"), 0));
        put(difl.get(), "xyz");
        put(sesn.get(), "abc");
        Held<chf::CChunkIterator> udfl(sess->addChunk(makeId("UDFL"), 0));
        put(vers.get(), std::string("\x01\0\0\0", 4));
        put(sesn.get(), "d");
        // Children go first: the last release writes every size field from the inside out.
        udfl.release();
        sesn.release();
        difl.release();
        sess.release();
        vers.release();
        file.release();
    }
    const Bytes bytes = contentOf(stream.get());
    EXPECT_EQ(dumpWithPython(bytes, {"SESS"}),
              "magic=CRV--DIF content=71\n"
              "VERS 4 01000000\n"
              "SESS 28\n"
              "  SESN 4 61626364\n"
              "  UDFL 0 \n"
              "DIFL 3 78797a\n");

    Held<chf::CMemStream> again(streamWith(bytes));
    Held<chf::CChunkFile> file(chf::CChunkFile::open(again.get()));
    std::string tree;
    walk(file.get(), {"SESS"}, 0, tree);
    EXPECT_EQ(tree, "VERS 4\nSESS 28\n  SESN 4\n  UDFL 0\nDIFL 3\n");
}

// A file of two leaf chunks "AAAA" = "aa" and "BBBB" = "bb".
Bytes twoChunks() {
    return RawFile{}.magic("TEST").u64(28).chunk("AAAA", 2).text("aa").chunk("BBBB", 2).text("bb").bytes;
}

TEST(ChfIterator, GrowingAnOpenChunkMovesTheOpenChunkBehindItAndNextSeesTheLiveSize) {
    Held<chf::CMemStream> stream(streamWith(twoChunks()));
    {
        Held<chf::CChunkFile> file(chf::CChunkFile::open(stream.get()));
        ASSERT_TRUE(file->next());
        Held<chf::CChunkStream> first(file->openStream());
        ASSERT_TRUE(file->next());
        Held<chf::CChunkStream> second(file->openStream());

        first->seek(2);
        put(first.get(), "AAAAAAAA");  // grows the first chunk by 8
        second->seek(1);
        put(second.get(), "BBB");      // grows the second chunk by 2
        EXPECT_EQ(readAll(second.get()), "bBBB");

        // The size fields are still the old ones on disk; next must step by the live sizes.
        file->rewind();
        ASSERT_TRUE(file->next());
        EXPECT_EQ(file->getChunkSize(), 10u);
        ASSERT_TRUE(file->next());
        EXPECT_EQ(idText(file->getId()), "BBBB");
        EXPECT_EQ(file->getChunkSize(), 4u);
        EXPECT_FALSE(file->next());
    }
    EXPECT_EQ(dumpWithPython(contentOf(stream.get())),
              "magic=TEST content=38\n"
              "AAAA 10 61614141414141414141\n"
              "BBBB 4 62424242\n");
}

TEST(ChfIterator, InsertedChunkLeavesTheOpenChunkBeforeItUnchanged) {
    Held<chf::CMemStream> stream(streamWith(twoChunks()));
    {
        Held<chf::CChunkFile> file(chf::CChunkFile::open(stream.get()));
        ASSERT_TRUE(file->next());
        Held<chf::CChunkStream> first(file->openStream());  // ends exactly where the new chunk goes
        ASSERT_TRUE(file->next());
        Held<chf::CChunkIterator> inserted(file->insertChunk(makeId("NEW_"), 1));
        EXPECT_EQ(idText(file->getId()), "NEW_");
        put(inserted.get(), "nn");
        EXPECT_EQ(first->getSize(), 2u);
        first->seek(0);
        put(first.get(), "A");
        ASSERT_TRUE(file->next());
        EXPECT_EQ(idText(file->getId()), "BBBB");
    }
    EXPECT_EQ(dumpWithPython(contentOf(stream.get())),
              "magic=TEST content=42\n"
              "AAAA 2 4161\n"
              "NEW_ 2 6e6e\n"
              "BBBB 2 6262\n");
}

// An engine read stream over bytes in memory that only goes forward or back to its start,
// and records the moves it is asked for.
class FakeReadStream : public vexa::IReadStream {
public:
    explicit FakeReadStream(Bytes bytes, std::uint64_t size = 0)
        : bytes_(std::move(bytes)), size_(size ? size : bytes_.size()) {}
    ~FakeReadStream() override = default;

    std::uint32_t AddRef() override { return ++refs; }
    std::uint32_t Release() override { return --refs; }
    bool QueryInterface(vexa::InterfaceId, void**) override { return false; }

    std::uint32_t read(void* buffer, std::uint32_t length) override {
        const auto count = static_cast<std::uint32_t>(std::min<std::uint64_t>(length, size_ - position_));
        if (count)
            std::memcpy(buffer, bytes_.data() + position_, count);
        position_ += count;
        return count;
    }
    std::uint32_t read2(void* buffer, std::uint32_t length) override { return read(buffer, length); }
    bool isAtEnd() override { return position_ == size_; }
    bool hasFailed() override { return false; }
    std::uint64_t getPosition() override { return position_; }
    std::int64_t reserved1(std::int64_t) override { return 0; }
    bool readExact(void* buffer, std::uint32_t length) override { return read(buffer, length) == length; }
    bool skip(std::uint64_t length) override {
        skips.push_back(length);
        if (stuck)
            return true;
        if (length > size_ - position_)
            return false;
        position_ += length;
        return true;
    }
    std::uint64_t getSize() override { return size_; }
    bool rewind() override {
        ++rewinds;
        position_ = 0;
        return true;
    }
    std::int64_t reserved2(std::int64_t) override { return 0; }

    int refs = 1;
    int rewinds = 0;
    bool stuck = false;  // skips report success but do not move
    std::vector<std::uint64_t> skips;

private:
    Bytes bytes_;
    std::uint64_t size_;
    std::uint64_t position_ = 0;
};

TEST(ChfReadStreamAdapter, ReadsAChunkFileSeekingBackwardsByRewindAndSkip) {
    FakeReadStream engine(twoChunks());
    {
        Held<chf::CReadStream2ChfStream> stream(new chf::CReadStream2ChfStream(&engine));
        EXPECT_EQ(engine.refs, 2);
        Held<chf::CChunkFile> file(chf::CChunkFile::open(stream.get()));
        ASSERT_TRUE(file->next());
        ASSERT_TRUE(file->next());
        Held<chf::CChunkStream> second(file->openStream());
        EXPECT_EQ(readAll(second.get()), "bb");

        engine.rewinds = 0;
        engine.skips.clear();
        file->rewind();
        ASSERT_TRUE(file->next());  // back to offset 16 from 42 + 2
        EXPECT_EQ(idText(file->getId()), "AAAA");
        EXPECT_EQ(engine.rewinds, 1);
        EXPECT_EQ(engine.skips, (std::vector<std::uint64_t>{16}));
    }
    EXPECT_EQ(engine.refs, 1);
}

TEST(ChfReadStreamAdapter, SeeksFarAheadInStepsThatFitA32BitCount) {
    FakeReadStream engine(Bytes{}, 5000000000ULL);
    Held<chf::CReadStream2ChfStream> stream(new chf::CReadStream2ChfStream(&engine));
    stream->seek(4999999999ULL);
    EXPECT_EQ(stream->getPosition(), 4999999999ULL);
    EXPECT_EQ(engine.skips, (std::vector<std::uint64_t>{2147483647, 2147483647, 705032705}));
}

TEST(ChfReadStreamAdapter, FailuresAreRaisedNotLoopedOver) {
    FakeReadStream engine(twoChunks());
    Held<chf::CReadStream2ChfStream> stream(new chf::CReadStream2ChfStream(&engine));
    unsigned char byte = 0;
    EXPECT_THROW(stream->seek(engine.getSize() + 1), chf::CChunkFileError);
    stream->seek(engine.getSize());
    EXPECT_THROW(stream->read(&byte, 1), chf::CChunkFileError);
    EXPECT_THROW(stream->write(&byte, 1), chf::CChunkFileError);
    stream->seek(3);
    EXPECT_THROW(stream->insert(1), chf::CChunkFileError);
    EXPECT_THROW(stream->remove(1), chf::CChunkFileError);
    engine.stuck = true;
    EXPECT_THROW(stream->seek(10), chf::CChunkFileError);
}

TEST(ChfIterator, SiblingKeepsItsCurrentChunkWhenAnEarlierChunkGrows) {
    const Bytes bytes = RawFile{}.magic("TEST").u64(52)
                            .chunk("AAAA", 2).text("aa")
                            .chunk("CCCC", 26).chunk("XXXX", 1).text("x").chunk("YYYY", 1).text("y")
                            .bytes;
    Held<chf::CMemStream> stream(streamWith(bytes));
    Held<chf::CChunkFile> file(chf::CChunkFile::open(stream.get()));
    ASSERT_TRUE(file->next());
    Held<chf::CChunkStream> first(file->openStream());
    ASSERT_TRUE(file->next());
    Held<chf::CChunkIterator> container(file->openIterator());
    ASSERT_TRUE(container->next());
    ASSERT_EQ(idText(container->getId()), "XXXX");

    first->seek(2);
    put(first.get(), "grown");

    EXPECT_EQ(idText(container->getId()), "XXXX");
    ASSERT_TRUE(container->next());
    EXPECT_EQ(idText(container->getId()), "YYYY");
    Held<chf::CChunkStream> y(container->openStream());
    EXPECT_EQ(readAll(y.get()), "y");
}

TEST(ChfIterator, RemovingAWholeChunkDropsItAndLeavesTheOpenChunkBeforeItWhole) {
    const Bytes bytes = RawFile{}.magic("TEST").u64(42)
                            .chunk("AAAA", 2).text("aa").chunk("BBBB", 2).text("bb").chunk("CCCC", 2).text("cc")
                            .bytes;
    Held<chf::CMemStream> stream(streamWith(bytes));
    {
        Held<chf::CChunkFile> file(chf::CChunkFile::open(stream.get()));
        ASSERT_TRUE(file->next());
        Held<chf::CChunkStream> first(file->openStream());  // ends where the removal starts
        ASSERT_TRUE(file->next());
        Held<chf::CChunkStream> second(file->openStream());
        second->seek(2);
        put(second.get(), "b");  // changed size: would be written back if the chunk survived

        file->seek(file->getPosition() - 12);
        file->remove(12 + file->getChunkSize());
        EXPECT_EQ(file->getChunkSize(), 0u);
        ASSERT_TRUE(file->next());
        EXPECT_EQ(idText(file->getId()), "CCCC");
        EXPECT_EQ(first->getSize(), 2u);
        second.release();  // removed with its chunk: writes no size field
    }
    EXPECT_EQ(dumpWithPython(contentOf(stream.get())),
              "magic=TEST content=28\n"
              "AAAA 2 6161\n"
              "CCCC 2 6363\n");
}

TEST(ChfIterator, PayloadsTooShortForAHeaderHoldNoChunk) {
    struct Case {
        const char* name;
        Bytes payload;
        int chunks;
    };
    const Case cases[] = {
        {"empty", {}, 0},
        {"eleven bytes", Bytes(11, 0x41), 0},
        {"chunk and eleven trailing bytes", RawFile{}.chunk("AAAA", 1).text("a").text(std::string(11, 'z')).bytes, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Held<chf::CMemStream> stream(
            streamWith(RawFile{}.magic("TEST").u64(c.payload.size()).text(std::string(c.payload.begin(), c.payload.end())).bytes));
        Held<chf::CChunkFile> file(chf::CChunkFile::open(stream.get()));
        int found = 0;
        while (file->next())
            ++found;
        EXPECT_EQ(found, c.chunks);
        EXPECT_EQ(file->getChunkSize(), 0u);
        Held<chf::CChunkStream> none(file->openStream());
        EXPECT_EQ(none->getSize(), 0u);
    }
}

TEST(ChfChunkStream, FailedSizeWriteBackIsReportedByTheLastRelease) {
    Held<chf::CMemStream> stream(new chf::CMemStream());
    chf::CChunkFile* file = chf::CChunkFile::create(stream.get(), "TEST");
    chf::CChunkIterator* chunk = file->addChunk(makeId("AAAA"), 0);
    put(chunk, "data");
    stream->setSize(0);  // the size fields are gone from under the open chunks
    EXPECT_THROW(chunk->release(), chf::CChunkFileError);
    EXPECT_THROW(file->release(), chf::CChunkFileError);
}

TEST(ChfMemStream, ReadsAndSeeksStopAtTheEnd) {
    Held<chf::CMemStream> stream(streamWith(Bytes{1, 2, 3}));
    unsigned char byte = 0;
    stream->seek(3);
    EXPECT_THROW(stream->read(&byte, 1), chf::CChunkFileError);
    EXPECT_THROW(stream->seek(4), chf::CChunkFileError);
    stream->seek(1);
    unsigned char two[2] = {};
    EXPECT_THROW(stream->read(two, 3), chf::CChunkFileError);
    EXPECT_EQ(stream->getPosition(), 1u);
    stream->read(two, 2);
    EXPECT_EQ(two[1], 3);
}

TEST(ChfMemStream, InsertAndRemoveMoveTheRestAcrossBlockBoundaries) {
    struct Case {
        std::size_t size, at;
        std::uint64_t count;
    };
    const Case cases[] = {{10, 0, 3}, {10, 10, 5}, {200000, 1000, 70000}, {131077, 65536, 65537}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " bytes, " << c.count << " at " << c.at);
        Bytes original(c.size);
        for (std::size_t i = 0; i < c.size; ++i)
            original[i] = static_cast<unsigned char>(i * 7 + i / 251);
        Held<chf::CMemStream> stream(streamWith(original));
        stream->seek(c.at);
        stream->insert(c.count);
        EXPECT_EQ(stream->getPosition(), c.at);
        ASSERT_EQ(stream->getSize(), c.size + c.count);
        const Bytes grown = contentOf(stream.get());
        EXPECT_TRUE(std::equal(original.begin(), original.begin() + c.at, grown.begin()));
        EXPECT_TRUE(std::equal(original.begin() + c.at, original.end(), grown.begin() + c.at + c.count));

        stream->remove(c.count);
        EXPECT_EQ(contentOf(stream.get()), original);
    }
}

// Walks every chunk, treating every payload as a chunk sequence, as a hostile-input reader would.
void walkEverything(chf::CChunkIterator* iterator, int depth = 0) {
    iterator->rewind();
    while (iterator->next()) {
        if (depth < 8) {
            Held<chf::CChunkIterator> inner(iterator->openIterator());
            walkEverything(inner.get(), depth + 1);
        }
    }
}

TEST(ChfHostileInput, DamagedSizesFailInsteadOfReachingOutsideTheirParent) {
    struct Case {
        const char* name;
        Bytes bytes;
    };
    const Case cases[] = {
        {"header cut short", RawFile{}.magic("TEST").bytes},
        {"content size beyond the file", RawFile{}.magic("TEST").u64(13).chunk("AAAA", 0).bytes},
        {"content size near 2^64", RawFile{}.magic("TEST").u64(~0ULL - 7).chunk("AAAA", 0).bytes},
        {"chunk one byte too long", RawFile{}.magic("TEST").u64(14).chunk("AAAA", 3).text("aa").bytes},
        // 12 + size wraps to 0: a walk that trusted it would read the same chunk forever.
        {"chunk size wrapping to its own header", RawFile{}.magic("TEST").u64(12).chunk("AAAA", ~0ULL - 11).bytes},
        {"chunk size 2^64 - 1", RawFile{}.magic("TEST").u64(12).chunk("AAAA", ~0ULL).bytes},
        {"sub-chunk beyond its parent",
         RawFile{}.magic("TEST").u64(40).chunk("OUTR", 14).chunk("INNR", 5).text("ab").chunk("NEXT", 2).text("cd").bytes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Held<chf::CMemStream> stream(streamWith(c.bytes));
        EXPECT_THROW(
            {
                Held<chf::CChunkFile> file(chf::CChunkFile::open(stream.get()));
                walkEverything(file.get());
            },
            chf::CChunkFileError);
    }
}

}  // namespace
