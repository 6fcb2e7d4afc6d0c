// Disk streams and their factory on real files: positions, creation and share modes, errors, full disks.
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "testsupport/Fixtures.h"
#include "testsupport/TempHome.h"
#include "zimra/CCastError.h"
#include "zimra/CEndOfStreamError.h"
#include "zimra/CFileAccessDeniedError.h"
#include "zimra/CFileNotFoundError.h"
#include "zimra/CGlobalObjFactory.h"
#include "zimra/CInvalidArgError.h"
#include "zimra/CMemoryIOStream.h"
#include "zimra/CStreamClosedError.h"
#include "zimra/CStreamError.h"
#include "zimra/CURI.h"
#include "zimra/Create.h"
#include "zimra/IStreamManager.h"
#include "zimra/StringConversion.h"
#include "zimra/posix/CDiskIOStream.h"
#include "zimra/posix/CDiskInStream.h"
#include "zimra/posix/CDiskOutStream.h"
#include "zimra/posix/CDiskStreamFactory.h"

using namespace zimra;
using zimra::posix::CDiskInStream;
using zimra::posix::CDiskIOStream;
using zimra::posix::CDiskOutStream;
using zimra::posix::CDiskStreamFactory;
namespace fs = std::filesystem;

namespace {

constexpr int32_t kReadWrite = CDiskIOStream::accessRead | CDiskIOStream::accessWrite;

std::string utf8(const String& text) {
    return zimra::toUtf8Text(text);
}

CURI uriOf(const std::string& text) {
    return CURI(fromUTF8(text.c_str()));
}

CURI fileURI(const fs::path& path) {
    return uriOf("file://" + path.string());
}

std::string readAll(IInStream& in) {
    std::string text;
    char buffer[256];
    while (const int32_t n = in.read(buffer, sizeof buffer))
        text.append(buffer, static_cast<size_t>(n));
    return text;
}

// A file system mounted for one test and detached again, or the reason why none could be mounted.
class ScopedMount {
public:
    ScopedMount(const fs::path& target, const char* type, const char* source, unsigned long flags,
                const char* options)
        : target(target) {
        fs::create_directories(target);
        if (::mount(source, target.c_str(), type, flags, options) == 0)
            mounted = true;
        else
            failure = std::strerror(errno);
    }
    ~ScopedMount() {
        if (mounted)
            ::umount2(target.c_str(), MNT_DETACH);
    }
    ScopedMount(const ScopedMount&) = delete;
    ScopedMount& operator=(const ScopedMount&) = delete;

    bool mounted = false;
    std::string failure;

private:
    fs::path target;
};

}  // namespace

TEST(CDiskIOStream, ReadsWritesSeeksAndMarksPositionsInARealFile) {
    const fs::path file = kiln::test::makeTempDir() / "data.bin";
    P<CDiskIOStream> stream = create<CDiskIOStream>(fileURI(file), 0, 2, kReadWrite, false);
    stream->writeFully("0123456789", 10);
    EXPECT_EQ(stream->getPosition(), 10);
    EXPECT_EQ(stream->getSize(), 10);
    EXPECT_EQ(kiln::test::readText(file), "0123456789");  // unbuffered: on disk at once

    stream->seek(2);
    P<IStreamMarker> marker = stream->createMarker();
    char buffer[16] = {};
    EXPECT_EQ(stream->read(buffer, 3), 3);
    EXPECT_EQ(std::string(buffer, 3), "234");
    stream->reset(marker);
    EXPECT_EQ(stream->getPosition(), 2);

    stream->seekFromEnd(-4);
    EXPECT_EQ(stream->getPosition(), 6);
    EXPECT_EQ(stream->skip(10), 4);  // cut at the end
    EXPECT_TRUE(stream->isEndOfStream());
    EXPECT_EQ(stream->read(buffer, 5), 0);
    EXPECT_EQ(stream->skip(3), 0);

    stream->seekFromEnd(-4);
    stream->skipFully(10);  // no end check: 6 bytes past it
    EXPECT_EQ(stream->getPosition(), 16);
    EXPECT_EQ(stream->skip(5), 0);  // past the end nothing is left, never a negative count
    EXPECT_EQ(stream->getPosition(), 16);
    EXPECT_TRUE(stream->isEndOfStream());
    stream->writeFully("X", 1);  // a write past the end extends the file with zeros
    EXPECT_EQ(kiln::test::readText(file), std::string("0123456789\0\0\0\0\0\0X", 17));

    stream->seek(14);
    try {
        stream->readFully(buffer, 4);
        FAIL() << "no exception";
    } catch (const CEndOfStreamError& error) {
        EXPECT_NE(utf8(error.getMessage()).find(file.string()), std::string::npos) << utf8(error.getMessage());
    }
    EXPECT_EQ(stream->getPosition(), 17);  // what there was is consumed

    // A marker is a plain position: another disk stream accepts it, a memory stream's marker is refused.
    P<CDiskInStream> other = create<CDiskInStream>(fileURI(file), 2);
    other->reset(marker);
    EXPECT_EQ(other->read(buffer, 2), 2);
    EXPECT_EQ(std::string(buffer, 2), "23");
    P<CMemoryIOStream> memory = create<CMemoryIOStream>();
    EXPECT_THROW(stream->reset(memory->createMarker()), CCastError);
    EXPECT_THROW(stream->reset(nullptr), CInvalidArgError);
    EXPECT_THROW(stream->seek(-1), CStreamError);
    EXPECT_THROW(stream->read(buffer, -1), CInvalidArgError);
    EXPECT_THROW(stream->skip(-1), CInvalidArgError);
}

TEST(CDiskIOStream, AClosedStreamRefusesEveryOperationButMayBeClosedAgain) {
    const fs::path file = kiln::test::makeTempDir() / "closed.bin";
    kiln::test::writeText(file, "abc");
    P<CDiskIOStream> stream = create<CDiskIOStream>(fileURI(file), 0, 1, kReadWrite, false);
    stream->close();
    EXPECT_TRUE(stream->isClosed());
    char byte;
    EXPECT_THROW(stream->getSize(), CStreamClosedError);
    EXPECT_THROW(stream->getPosition(), CStreamClosedError);
    EXPECT_THROW(stream->read(&byte, 1), CStreamClosedError);
    EXPECT_THROW(stream->writeFully("x", 1), CStreamClosedError);
    EXPECT_THROW(stream->seek(0), CStreamClosedError);
    EXPECT_THROW(stream->createMarker(), CStreamClosedError);
    EXPECT_THROW(stream->isEndOfStream(), CStreamClosedError);
    EXPECT_THROW(stream->flush(), CStreamClosedError);
    stream->close();
    EXPECT_EQ(utf8(stream->getURI()->toString()), "file://" + file.string());
    EXPECT_EQ(kiln::test::readText(file), "abc");
}

TEST(CDiskIOStream, CreationModesOpenCreateOrTruncate) {
    struct Case {
        int32_t openMode;
        bool exists;
        bool opens;
        const char* contentAfter;  // of the file once the stream has written "new"
    };
    const Case cases[] = {
        {CDiskIOStream::openExisting, true, true, "newfile"},
        {CDiskIOStream::openExisting, false, false, nullptr},
        {CDiskIOStream::createAlways, true, true, "new"},
        {CDiskIOStream::createAlways, false, true, "new"},
        {CDiskIOStream::openAlways, true, true, "newfile"},
        {CDiskIOStream::openAlways, false, true, "new"},
    };
    const fs::path dir = kiln::test::makeTempDir();
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE("open mode " + std::to_string(c.openMode) + (c.exists ? ", existing" : ", missing"));
        const fs::path file = dir / ("f" + std::to_string(index++));
        if (c.exists)
            kiln::test::writeText(file, "oldfile");
        if (!c.opens) {
            EXPECT_THROW(create<CDiskOutStream>(fileURI(file), 0, c.openMode, false), CFileNotFoundError);
            EXPECT_FALSE(fs::exists(file));
            continue;
        }
        P<CDiskOutStream> out = create<CDiskOutStream>(fileURI(file), 0, c.openMode, false);
        EXPECT_EQ(out->getPosition(), 0);  // no append mode
        out->writeFully("new", 3);
        out->close();
        EXPECT_EQ(kiln::test::readText(file), c.contentAfter);
    }
}

TEST(CDiskIOStream, UnknownModesAreRefusedBeforeTheFileIsTouched) {
    const fs::path file = kiln::test::makeTempDir() / "never.bin";
    EXPECT_THROW(create<CDiskIOStream>(fileURI(file), 3, 3, kReadWrite, false), CInvalidArgError);
    EXPECT_THROW(create<CDiskIOStream>(fileURI(file), -1, 3, kReadWrite, false), CInvalidArgError);
    EXPECT_THROW(create<CDiskIOStream>(fileURI(file), 0, 0, kReadWrite, false), CInvalidArgError);
    EXPECT_THROW(create<CDiskIOStream>(fileURI(file), 0, 4, kReadWrite, false), CInvalidArgError);
    EXPECT_THROW(create<CDiskIOStream>(fileURI(file), 0, 3, 0, false), CInvalidArgError);
    EXPECT_FALSE(fs::exists(file));
}

TEST(CDiskIOStream, DeleteOnCloseRemovesOnlyTheStreamsOwnFile) {
    const fs::path dir = kiln::test::makeTempDir();
    const fs::path closed = dir / "closed.tmp";
    P<CDiskIOStream> stream = create<CDiskIOStream>(fileURI(closed), 2, 2, kReadWrite, true);
    stream->writeFully("temp", 4);
    EXPECT_TRUE(fs::exists(closed));
    stream->close();
    EXPECT_FALSE(fs::exists(closed));

    const fs::path dropped = dir / "dropped.tmp";
    create<CDiskOutStream>(fileURI(dropped), 2, 2, true)->writeFully("temp", 4);
    EXPECT_FALSE(fs::exists(dropped));  // released without close

    // Another file renamed over the name while the stream was open is not the stream's to delete.
    const fs::path replaced = dir / "replaced.tmp";
    stream = create<CDiskIOStream>(fileURI(replaced), 2, 2, kReadWrite, true);
    kiln::test::writeText(dir / "newer", "keep me");
    fs::rename(dir / "newer", replaced);
    stream->close();
    EXPECT_EQ(kiln::test::readText(replaced), "keep me");
}

TEST(CDiskIOStream, OpeningErrorsSayWhatIsWrongWithWhichFile) {
    const fs::path dir = kiln::test::makeTempDir();
    kiln::test::writeText(dir / "plain", "x");
    fs::create_directories(dir / "folder");

    const fs::path missing[] = {dir / "missing", dir / "nofolder" / "file", dir / "plain" / "under-a-file"};
    for (const fs::path& path : missing) {
        try {
            create<CDiskInStream>(fileURI(path), 1);
            ADD_FAILURE() << path << " opened";
        } catch (const CFileNotFoundError& error) {
            EXPECT_EQ(utf8(error.getMessage()), "The file 'file://" + path.string() + "' was not found.");
        }
    }
    EXPECT_THROW(create<CDiskInStream>(fileURI(dir / "folder"), 1), CFileAccessDeniedError);
    EXPECT_THROW(create<CDiskOutStream>(fileURI(dir / "folder"), 0, 3, false), CFileAccessDeniedError);
    // Not a local file: another scheme, another host, or no path at all.
    EXPECT_THROW(create<CDiskInStream>(uriOf("http://example.org" + (dir / "plain").string()), 1),
                 CFileNotFoundError);
    EXPECT_THROW(create<CDiskInStream>(uriOf("file://example.org" + (dir / "plain").string()), 1),
                 CFileNotFoundError);
    EXPECT_THROW(create<CDiskInStream>(uriOf("file:"), 1), CFileNotFoundError);
}

// Tests run as root, who passes every permission check: a read-only mount is what refuses a writer.
TEST(CDiskIOStream, WritingOnAReadOnlyFileSystemIsAccessDenied) {
    const fs::path dir = kiln::test::makeTempDir();
    ScopedMount mount(dir / "ro", "tmpfs", "kiln-ro", MS_RDONLY, "size=64k");
    if (!mount.mounted)
        GTEST_SKIP() << "cannot mount a read-only tmpfs here: " << mount.failure;
    const fs::path file = dir / "ro" / "new.bin";
    try {
        create<CDiskOutStream>(fileURI(file), 0, 2, false);
        FAIL() << "opened";
    } catch (const CFileAccessDeniedError& error) {
        EXPECT_EQ(utf8(error.getMessage()), "Access to the file 'file://" + file.string() + "' was denied.");
    }
}

TEST(CDiskIOStream, AFullDiskIsAnErrorNamingTheFileNeverAShortSuccess) {
    const fs::path dir = kiln::test::makeTempDir();
    ScopedMount mount(dir / "small", "tmpfs", "kiln-small", 0, "size=64k");
    if (!mount.mounted)
        GTEST_SKIP() << "cannot mount a small tmpfs here: " << mount.failure;
    const fs::path file = dir / "small" / "big.bin";
    P<CDiskOutStream> out = create<CDiskOutStream>(fileURI(file), 0, 2, false);
    const std::vector<char> block(48 * 1024, 'k');
    try {
        for (int i = 0; i < 8; ++i)
            out->writeFully(block.data(), static_cast<int32_t>(block.size()));
        FAIL() << "512 KiB fitted into 64 KiB";
    } catch (const CStreamError& error) {
        const std::string message = utf8(error.getMessage());
        EXPECT_NE(message.find(file.string()), std::string::npos) << message;
        EXPECT_NE(message.find(std::strerror(ENOSPC)), std::string::npos) << message;
    }
    EXPECT_FALSE(out->isClosed());  // an I/O error leaves the stream open
    out->close();
}

TEST(CDiskIOStream, ShareModesKeepOtherStreamsOutAsTheirModesSay) {
    struct Case {
        int32_t firstShare;
        int32_t firstAccess;
        int32_t secondShare;
        int32_t secondAccess;
        bool secondOpens;
    };
    constexpr int32_t R = CDiskIOStream::accessRead;
    constexpr int32_t W = CDiskIOStream::accessWrite;
    // Only cases where the second open does not wait: readers, and writers that share writing. A reader
    // that shares writing takes no lock, so not even an exclusive holder keeps it out.
    const Case cases[] = {
        {0, R, 1, R, false}, {0, W, 1, R, false}, {0, R, 2, W, false}, {0, W, 2, W, false},
        {1, R, 1, R, true},  {1, R, 2, R, true},  {1, W, 1, R, false}, {1, W, 2, R, true},
        {1, W, 2, W, false}, {2, W, 2, W, true},  {2, W, 1, R, true},  {2, R, 2, W, true},
        {0, W, 2, R, true},
    };
    const fs::path file = kiln::test::makeTempDir() / "shared.bin";
    kiln::test::writeText(file, "shared");
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "first share " << c.firstShare << " access " << c.firstAccess
                                          << ", second share " << c.secondShare << " access " << c.secondAccess);
        P<CDiskIOStream> first = create<CDiskIOStream>(fileURI(file), c.firstShare, 1, c.firstAccess, false);
        if (c.secondOpens) {
            EXPECT_NO_THROW(create<CDiskIOStream>(fileURI(file), c.secondShare, 1, c.secondAccess, false));
        } else {
            try {
                create<CDiskIOStream>(fileURI(file), c.secondShare, 1, c.secondAccess, false);
                ADD_FAILURE() << "second stream opened";
            } catch (const CFileError& error) {
                EXPECT_EQ(utf8(error.getMessage()),
                          "The file 'file://" + file.string() + "' is being used by another stream.");
            }
        }
    }
}

TEST(CDiskIOStream, AWriterWaitsForAnExclusiveHolderThatLetsGo) {
    const fs::path file = kiln::test::makeTempDir() / "held.bin";
    P<CDiskIOStream> holder = create<CDiskIOStream>(fileURI(file), 0, 2, kReadWrite, false);
    holder->writeFully("old", 3);
    std::thread releaser([&holder] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        holder->close();
    });
    // createAlways truncates only once the holder is gone.
    P<CDiskOutStream> writer;
    EXPECT_NO_THROW(writer = create<CDiskOutStream>(fileURI(file), 1, 2, false));
    releaser.join();
    EXPECT_TRUE(holder->isClosed());
    EXPECT_EQ(fs::file_size(file), 0u);
}

TEST(CDiskStreamFactory, ServesFileURIsOfAnyCaseAndPlainPaths) {
    const fs::path file = kiln::test::makeTempDir() / "n\xC3\xA4me with space.txt";
    kiln::test::writeText(file, "content");
    P<CDiskStreamFactory> factory = create<CDiskStreamFactory>();
    const std::string encoded = utf8(CURI(String("file"), fromUTF8(file.c_str()), String(), String(), String(),
                                          String(), String()).toEncodedString());
    const std::string texts[] = {
        "file://" + file.string(), "FILE://" + file.string(), "File://localhost" + file.string(), encoded,
        file.string(),
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        P<IInStream> in = factory->createInStream(uriOf(text), 1);
        ASSERT_TRUE(in);
        EXPECT_EQ(readAll(*in), "content");
    }
}

TEST(CDiskStreamFactory, AnotherSchemeGivesNullAndEveryCreatingFormThrowsNotFound) {
    const fs::path file = kiln::test::makeTempDir() / "exists.txt";
    kiln::test::writeText(file, "content");
    P<CDiskStreamFactory> factory = create<CDiskStreamFactory>();
    const CURI uri = uriOf("mem://" + file.string());
    EXPECT_FALSE(factory->tryCreateInStream(uri, 1));
    EXPECT_FALSE(factory->tryCreateResetableInStream(uri, 1));
    EXPECT_FALSE(factory->tryCreateSeekableInStream(uri, 1));
    EXPECT_FALSE(factory->tryCreateOutStream(uri, 1, 3, false));
    EXPECT_FALSE(factory->tryCreateResetableOutStream(uri, 1, 3, false));
    EXPECT_FALSE(factory->tryCreateSeekableOutStream(uri, 1, 3, false));
    EXPECT_FALSE(factory->tryCreateIOStream(uri, 1, 3, false));
    EXPECT_FALSE(factory->tryCreateResetableIOStream(uri, 1, 3, false));
    EXPECT_FALSE(factory->tryCreateSeekableIOStream(uri, 1, 3, false));
    EXPECT_THROW(factory->createInStream(uri, 1), CFileNotFoundError);
    EXPECT_THROW(factory->createResetableInStream(uri, 1), CFileNotFoundError);
    EXPECT_THROW(factory->createSeekableInStream(uri, 1), CFileNotFoundError);
    EXPECT_THROW(factory->createOutStream(uri, 1, 3, false), CFileNotFoundError);
    EXPECT_THROW(factory->createResetableOutStream(uri, 1, 3, false), CFileNotFoundError);
    EXPECT_THROW(factory->createSeekableOutStream(uri, 1, 3, false), CFileNotFoundError);
    EXPECT_THROW(factory->createIOStream(uri, 1, 3, false), CFileNotFoundError);
    EXPECT_THROW(factory->createResetableIOStream(uri, 1, 3, false), CFileNotFoundError);
    EXPECT_THROW(factory->createSeekableIOStream(uri, 1, 3, false), CFileNotFoundError);
    EXPECT_EQ(kiln::test::readText(file), "content");
}

TEST(CDiskStreamFactory, HandsOutTheAskedInterfaceOverTheMatchingDiskStream) {
    const fs::path file = kiln::test::makeTempDir() / "kinds.txt";
    kiln::test::writeText(file, "0123456789");
    P<CDiskStreamFactory> factory = create<CDiskStreamFactory>();
    const CURI uri = fileURI(file);

    P<ISeekableInStream> seekable = factory->createSeekableInStream(uri, 1);
    seekable->seek(7);
    EXPECT_EQ(readAll(*seekable), "789");
    P<IInStream> plain = factory->createInStream(uri, 1);
    EXPECT_NE(dynamic_cast<CDiskInStream*>(plain.get()), nullptr);

    // An IO stream reads and writes whatever interface the caller holds.
    P<IResetableIOStream> io = factory->createResetableIOStream(uri, 2, 1, false);
    P<IStreamMarker> start = io->createMarker();
    io->writeFully("ab", 2);
    io->reset(start);
    EXPECT_EQ(readAll(*io), "ab23456789");
    EXPECT_NE(dynamic_cast<CDiskIOStream*>(io.get()), nullptr);

    // Opening errors come from the stream, through either form.
    EXPECT_THROW(factory->tryCreateOutStream(uri, 7, 1, false), CInvalidArgError);
    EXPECT_THROW(factory->tryCreateInStream(fileURI(file.string() + ".missing"), 1), CFileNotFoundError);
}

TEST(CDiskStreamFactory, TheStreamManagerOpensPlainPathsAndFileURIsThroughIt) {
    const fs::path file = kiln::test::makeTempDir() / "managed.txt";
    P<IStreamManager> manager = get<IStreamManager>();
    P<IOutStream> out = manager->createOutStream(uriOf(file.string()), 0, 2, false);
    out->writeFully("through the manager", 19);
    out->close();
    P<IInStream> in = manager->createInStream(fileURI(file), 1);
    EXPECT_EQ(readAll(*in), "through the manager");
    EXPECT_THROW(manager->createInStream(fileURI(file.string() + ".missing"), 1), CFileNotFoundError);
}
