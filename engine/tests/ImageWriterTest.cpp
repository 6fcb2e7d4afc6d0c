// Writing images to files: nothing the run did not make is ever truncated, replaced by a
// half-written image, or removed; devices and pipes are written in place.
#include "IsoTestSupport.h"

#include "testsupport/Fixtures.h"
#include "testsupport/RunTool.h"
#include "testsupport/TempHome.h"
#include "vexa/CFileReadStream.h"
#include "vexa/StreamFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <functional>
#include <fcntl.h>
#include <fstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>
#include <unistd.h>

using namespace enginetest;
namespace fsys = std::filesystem;
using kiln::test::runTool;

namespace {

// An image whose bytes cannot be produced: reading it fails at once.
vexa::CPtr<vexa::IReadStream> failingStream(vexa::IEngineManager* manager, std::uint64_t size) {
    auto producer = [](void*) -> vexa::IReadStream* { return nullptr; };
    return vexa::CPtr<vexa::IReadStream>::adopt(manager->createDeferredStream(producer, nullptr, nullptr, size, 0, 0));
}

std::vector<std::string> folderNames(const fsys::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fsys::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

struct WriterTest : ::testing::Test {
    Engine engine{fs::option::IsoLevel1};
    fsys::path dir = kiln::test::makeTempDir("out");
};

}  // namespace

TEST_F(WriterTest, AnImageReplacesTheOldFileOnlyWhenCompleteAndKeepsItsMode) {
    kiln::test::writeText(dir / "disc.iso", "the old image");
    fsys::permissions(dir / "disc.iso", fsys::perms::owner_read | fsys::perms::owner_write | fsys::perms::group_read);

    EXPECT_NE(vexa::writeStreamToFile(failingStream(engine.manager.get(), 100000).get(), (dir / "disc.iso").string()), "");
    EXPECT_EQ(kiln::test::readText(dir / "disc.iso"), "the old image");
    EXPECT_EQ(folderNames(dir), std::vector<std::string>{"disc.iso"});  // nothing left behind

    EXPECT_EQ(vexa::writeStreamToFile(memoryStream(engine.manager.get(), "new").get(), (dir / "disc.iso").string()), "");
    EXPECT_EQ(kiln::test::readText(dir / "disc.iso"), "new");
    EXPECT_EQ(fsys::status(dir / "disc.iso").permissions(),
              fsys::perms::owner_read | fsys::perms::owner_write | fsys::perms::group_read);
    EXPECT_EQ(folderNames(dir), std::vector<std::string>{"disc.iso"});
}

TEST_F(WriterTest, AFullDiskLeavesTheOldImageWhole) {
    const std::string old(300000, 'o');
    kiln::test::writeText(dir / "disc.iso", old);
    // A file-size limit stands in for a full disk: writes beyond it fail with EFBIG.
    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit = saved;
    limit.rlim_cur = 64 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    const std::string failure =
        vexa::writeStreamToFile(memoryStream(engine.manager.get(), std::string(200000, 'n')).get(), (dir / "disc.iso").string());
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_NE(failure.find("File too large"), std::string::npos) << failure;
    EXPECT_EQ(kiln::test::readText(dir / "disc.iso"), old);
    EXPECT_EQ(folderNames(dir), std::vector<std::string>{"disc.iso"});
}

TEST_F(WriterTest, ALinkKeepsPointingAtTheFileItNames) {
    const fsys::path elsewhere = kiln::test::makeTempDir("elsewhere");
    kiln::test::writeText(elsewhere / "real.iso", "old");
    fsys::create_symlink(elsewhere / "real.iso", dir / "link.iso");

    EXPECT_NE(vexa::writeStreamToFile(failingStream(engine.manager.get(), 5000).get(), (dir / "link.iso").string()), "");
    EXPECT_TRUE(fsys::is_symlink(dir / "link.iso"));
    EXPECT_EQ(kiln::test::readText(elsewhere / "real.iso"), "old");

    EXPECT_EQ(vexa::writeStreamToFile(memoryStream(engine.manager.get(), "new").get(), (dir / "link.iso").string()), "");
    EXPECT_TRUE(fsys::is_symlink(dir / "link.iso"));
    EXPECT_EQ(kiln::test::readText(elsewhere / "real.iso"), "new");

    fsys::create_symlink(dir / "nowhere.iso", dir / "dangling.iso");
    const std::string failure =
        vexa::writeStreamToFile(memoryStream(engine.manager.get(), "x").get(), (dir / "dangling.iso").string());
    EXPECT_NE(failure.find("symbolic link to nothing"), std::string::npos) << failure;
    EXPECT_TRUE(fsys::is_symlink(dir / "dangling.iso"));
}

TEST_F(WriterTest, DevicesAreWrittenInPlaceAndNeverRemoved) {
    if (geteuid() != 0)
        GTEST_SKIP() << "making a device node needs root; the pipe case below covers the rest";
    const fsys::path node = dir / "null";
    ASSERT_EQ(mknod(node.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0) << std::strerror(errno);
    EXPECT_EQ(vexa::writeStreamToFile(memoryStream(engine.manager.get(), std::string(10000, 'x')).get(), node.string()), "");
    EXPECT_TRUE(fsys::is_character_file(node));
    EXPECT_NE(vexa::writeStreamToFile(failingStream(engine.manager.get(), 10000).get(), node.string()), "");
    EXPECT_TRUE(fsys::is_character_file(node));
    EXPECT_EQ(folderNames(dir), std::vector<std::string>{"null"});
}

TEST_F(WriterTest, PipesGetTheWholeImageAndStay) {
    const fsys::path pipe = dir / "pipe";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    std::string received;
    std::thread reader([&] {
        std::ifstream in(pipe, std::ios::binary);
        received.assign(std::istreambuf_iterator<char>(in), {});
    });
    const std::string image(300000, 'i');
    EXPECT_EQ(vexa::writeStreamToFile(memoryStream(engine.manager.get(), image).get(), pipe.string(), true), "");
    reader.join();
    EXPECT_EQ(received, image);  // zeros or not, a pipe gets every byte
    EXPECT_TRUE(fsys::is_fifo(pipe));
}

TEST_F(WriterTest, AFolderIsNoImage) {
    fsys::create_directory(dir / "x.iso");
    const std::string failure =
        vexa::writeStreamToFile(memoryStream(engine.manager.get(), "x").get(), (dir / "x.iso").string());
    EXPECT_NE(failure.find("is a folder"), std::string::npos) << failure;
    EXPECT_TRUE(fsys::is_directory(dir / "x.iso"));
}

// The developer tool over the same writer.
namespace {
const fsys::path kTool = fsys::path(KILN_BINARY_DIR) / "bin" / "kiln-mkiso";
}

TEST(KilnMkiso, LeavesTheImageOutOfItsOwnFolderAndSaysWhatItSkipped) {
    KILN_REQUIRE_TOOL("isoinfo");
    const fsys::path tree = kiln::test::makeTempDir("tree");
    writePatternFile(tree / "data.bin", 5000, 1);
    kiln::test::writeText(tree / "disc.iso", "an earlier image");
    fsys::create_symlink(tree / "data.bin", tree / "link.bin");
    ASSERT_EQ(mkfifo((tree / "fifo").c_str(), 0600), 0);

    auto run = runTool({kTool.string(), tree.string(), (tree / "disc.iso").string()});
    ASSERT_TRUE(run.ok()) << run.err;
    EXPECT_NE(run.err.find("skipped '" + (tree / "disc.iso").string() + "': it is the image being written"),
              std::string::npos) << run.err;
    EXPECT_NE(run.err.find("skipped '" + (tree / "link.bin").string() + "': it is a symbolic link"), std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("skipped '" + (tree / "fifo").string() + "': it is a named pipe"), std::string::npos)
        << run.err;

    auto listing = runTool({"isoinfo", "-J", "-f", "-i", (tree / "disc.iso").string()});
    ASSERT_TRUE(listing.ok()) << listing.err;
    EXPECT_EQ(listing.out, "/data.bin;1\n");
}

TEST(KilnMkiso, WritesIntoTheNullDeviceWithoutRemovingIt) {
    const fsys::path tree = kiln::test::makeTempDir("tree");
    writePatternFile(tree / "data.bin", 5000, 1);
    ASSERT_TRUE(fsys::is_character_file("/dev/null"));
    auto run = runTool({kTool.string(), tree.string(), "/dev/null"});
    EXPECT_TRUE(run.ok()) << run.err;
    EXPECT_TRUE(fsys::is_character_file("/dev/null"));
}

TEST(ImageWriter, NamesAFileThatGrewOrVanishedAndTheReason) {
    Engine engine(fs::option::IsoLevel1);
    const fsys::path tree = kiln::test::makeTempDir("tree");
    writePatternFile(tree / "grows.bin", 10000, 1);
    writePatternFile(tree / "goes.bin", 10000, 2);
    struct Case {
        const char* file;
        std::function<void()> change;
        const char* reason;
    } cases[] = {
        {"grows.bin", [&] { std::ofstream(tree / "grows.bin", std::ios::app) << "more"; },
         "it changed size while the image was made (10000 bytes when added, 10004 bytes now)"},
        {"goes.bin", [&] { fsys::remove(tree / "goes.bin"); }, "No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        engine.context->clear();
        auto volume = engine.createVolume();
        auto root = vexa::CPtr<vexa::IDirectory>::adopt(volume->rootDirectory());
        auto stream = vexa::CPtr<vexa::IReadStream>::adopt(vexa::CFileReadStream::open((tree / c.file).string()));
        vexa::CPtr<vexa::IFile>::adopt(root->addFile(engine.string(c.file).get(), stream.get()));
        ASSERT_TRUE(volume->build(0));
        c.change();
        auto image = vexa::CPtr<vexa::IReadStream>::adopt(volume->imageStream());
        EXPECT_NE(vexa::writeStreamToFile(image.get(), (tree / "out.iso").string()), "");
        EXPECT_FALSE(fsys::exists(tree / "out.iso"));
        const std::string messages = engine.context->describeAll();
        EXPECT_NE(messages.find((tree / c.file).string()), std::string::npos) << messages;
        EXPECT_NE(messages.find(c.reason), std::string::npos) << messages;
    }
}

TEST(KilnMkiso, BuildsUdfOnlyAndBridgeImagesOfAChosenRevision) {
    KILN_REQUIRE_TOOL("udfinfo");
    KILN_REQUIRE_TOOL("isoinfo");
    auto help = runTool({kTool.string(), "--help"});
    ASSERT_TRUE(help.ok());
    EXPECT_NE(help.out.find("--udf REVISION"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("--udf-only"), std::string::npos) << help.out;

    const fsys::path tree = kiln::test::makeTempDir("tree");
    writePatternFile(tree / "data.bin", 5000, 1);
    const fsys::path dir = kiln::test::makeTempDir("out");
    struct Case {
        std::vector<std::string> options;
        const char* writeRevision;
        bool isoTree;
    } cases[] = {{{"--udf", "2.50"}, "2.50", true}, {{"--udf-only"}, "2.01", false}, {{"--udf-only", "--udf", "1.02"}, "1.02", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.writeRevision);
        std::vector<std::string> argv{kTool.string()};
        argv.insert(argv.end(), c.options.begin(), c.options.end());
        argv.push_back(tree.string());
        argv.push_back((dir / "disc.iso").string());
        auto run = runTool(argv);
        ASSERT_TRUE(run.ok()) << run.err;
        auto info = runTool({"udfinfo", (dir / "disc.iso").string()});
        ASSERT_TRUE(info.ok()) << info.err;
        EXPECT_NE(info.out.find(std::string("udfwriterev=") + c.writeRevision), std::string::npos) << info.out;
        auto iso = runTool({"isoinfo", "-d", "-i", (dir / "disc.iso").string()});
        EXPECT_EQ(iso.ok(), c.isoTree) << iso.out << iso.err;
    }
    auto wrong = runTool({kTool.string(), "--udf", "3.00", tree.string(), (dir / "x.iso").string()});
    EXPECT_EQ(wrong.exitCode, 2);
    EXPECT_NE(wrong.err.find("unknown UDF revision '3.00'"), std::string::npos) << wrong.err;
}
