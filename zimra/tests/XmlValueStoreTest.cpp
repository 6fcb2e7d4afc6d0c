// Tests of the XML value store: round trips through files that xmllint accepts, the layouts, a full disk.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "StreamTestSupport.h"
#include "ValueTestText.h"
#include "testsupport/Fixtures.h"
#include "testsupport/RunTool.h"
#include "testsupport/TempHome.h"
#include "zimra/CFileError.h"
#include "zimra/CInvalidArgError.h"
#include "zimra/CInvalidObjectStateError.h"
#include "zimra/CMemoryBlock.h"
#include "zimra/CMethodNotImplementedError.h"
#include "zimra/CParseError.h"
#include "zimra/CURI.h"
#include "zimra/CXmlDocument.h"
#include "zimra/CXmlValueStore.h"
#include "zimra/CXmlValueStoreFactory.h"
#include "zimra/Create.h"
#include "zimra/StringConversion.h"

using namespace zimra;
using kiln::test::readText;
using kiln::test::runTool;
using streamtest::streamOf;
using valuetest::str;
using valuetest::utf8;
namespace fs = std::filesystem;

namespace {

constexpr int32_t kReadWrite = IValueStore::kRead | IValueStore::kWrite;
const std::string kMark = "\xEF\xBB\xBF";

CURI fileURI(const fs::path& path) { return CURI(fromUTF8(("file://" + path.string()).c_str())); }

std::vector<std::string> namesOf(const P<IConstEnum>& names) {
    std::vector<std::string> out;
    while (names->hasMoreElements()) {
        const PC<IBase> item = names->nextConst();
        out.push_back(utf8(String(dynamic_cast<const IString*>(item.get()))));
    }
    return out;
}

void expectXmllintAccepts(const fs::path& file) {
    const kiln::test::ToolResult result = runTool({"xmllint", "--noout", file.string()});
    EXPECT_TRUE(result.ok()) << result.err << "\n" << readText(file);
}

const std::vector<std::string> kKeys = {
    "plain", "Gr\xC3\xBC\xC3\x9F" "e \xE4\xB8\x96\xE7\x95\x8C", "1st", "-minus", ".dot", "with space", "a:b",
    "x<y&z", "a__32__b", "__L__", "", "tab\there",
};
const std::vector<std::string> kTexts = {
    "", "  spaced  ", "line\nfeed\r\nand\ttab", "quote\" apos' lt< gt> amp& ref &#x41;", "end ]]> marker",
    "\xF0\x9F\x98\x80 \xC3\xA9",
};

// Writes every kind of value under every kind of key into a file-backed store.
void writeEverything(IValueStore& store) {
    for (size_t i = 0; i < kKeys.size(); ++i)
        store.setString(str(kKeys[i]), str(kTexts[i % kTexts.size()]));
    store.setInt(str("int min"), std::numeric_limits<int32_t>::min());
    store.setInt(str("int max"), std::numeric_limits<int32_t>::max());
    store.setInt64(str("int64 min"), std::numeric_limits<int64_t>::min());
    store.setInt64(str("int64 max"), std::numeric_limits<int64_t>::max());
    store.setDouble(str("huge"), DBL_MAX);
    store.setDouble(str("tiny"), 5e-324);
    store.setDouble(str("third"), 1.0 / 3.0);
    store.setDouble(str("negative zero"), -0.0);
    store.setBool(str("yes"), true);
    store.setBool(str("no"), false);
    std::string bytes;
    for (int b = 0; b < 256; ++b)
        bytes += static_cast<char>(b);
    store.storeBinary(str("bytes"), bytes.data(), static_cast<int32_t>(bytes.size()));
    const P<IValueStore> list = store.getSubStore(str("list"), kReadWrite);
    list->getSubStore(str("empty"), kReadWrite);
    list->getSubStore(str("0"), kReadWrite)->getSubStore(str("inner list"), kReadWrite)->setInt(str("1"), 1);
}

void expectEverything(IValueStore& store) {
    for (size_t i = 0; i < kKeys.size(); ++i) {
        SCOPED_TRACE(kKeys[i]);
        bool found = false;
        EXPECT_EQ(utf8(store.getString(str(kKeys[i]), str("?"), &found)), kTexts[i % kTexts.size()]);
        EXPECT_TRUE(found);
    }
    EXPECT_EQ(store.getInt(str("int min"), 0), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(store.getInt(str("int max"), 0), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(store.getInt64(str("int64 min"), 0), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(store.getInt64(str("int64 max"), 0), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(store.getDouble(str("huge"), 0), DBL_MAX);
    EXPECT_EQ(store.getDouble(str("tiny"), 0), 5e-324);
    EXPECT_EQ(store.getDouble(str("third"), 0), 1.0 / 3.0);
    EXPECT_TRUE(std::signbit(store.getDouble(str("negative zero"), 1)));
    EXPECT_TRUE(store.getBool(str("yes"), false));
    EXPECT_FALSE(store.getBool(str("no"), true));
    const P<IMemoryBlock> bytes = store.loadBinary(str("bytes"), nullptr);
    ASSERT_TRUE(bytes);
    ASSERT_EQ(bytes->getSize(), 256);
    for (int b = 0; b < 256; ++b)
        EXPECT_EQ(bytes->getData()[b], b);
    const P<IValueStore> list = store.getSubStore(str("list"), IValueStore::kRead);
    ASSERT_TRUE(list);
    EXPECT_EQ(namesOf(list->getSubStoreNames()), (std::vector<std::string>{"empty", "0"}));
    const P<IValueStore> empty = list->getSubStore(str("empty"), IValueStore::kRead);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(namesOf(empty->getValueNames()).empty());
    EXPECT_TRUE(namesOf(empty->getSubStoreNames()).empty());
    const P<IValueStore> zero = list->getSubStore(str("0"), IValueStore::kRead);
    ASSERT_TRUE(zero);
    EXPECT_EQ(zero->getSubStore(str("inner list"), IValueStore::kRead)->getInt(str("1"), 0), 1);
}

}  // namespace

TEST(CXmlValueStore, RoundTripsEveryValueTypeThroughAFileXmllintAccepts) {
    KILN_REQUIRE_TOOL("xmllint");
    const fs::path dir = kiln::test::makeTempDir();
    for (const bool attributes : {true, false}) {
        SCOPED_TRACE(attributes ? "attribute layout" : "element layout");
        const fs::path file = dir / (attributes ? "attributes.xml" : "elements.xml");
        {
            const P<CXmlValueStore> store = create<CXmlValueStore>(fileURI(file), kReadWrite);
            store->setValuesAsAttributes(attributes);
            writeEverything(*store);
        }
        const std::string text = readText(file);
        EXPECT_EQ(text.substr(0, 3), kMark);
        EXPECT_EQ(text.find("<?xml"), std::string::npos);
        EXPECT_EQ(text.substr(3, 11), "<valuestore");
        expectXmllintAccepts(file);
        const P<CXmlValueStore> again = create<CXmlValueStore>(fileURI(file), IValueStore::kRead);
        again->setValuesAsAttributes(attributes);
        expectEverything(*again);
        if (attributes) {
            const std::vector<std::string> names = namesOf(again->getValueNames());
            EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + kKeys.size()), kKeys);
        }
    }
}

TEST(CXmlValueStore, WritesKeysAndValuesInTheValuestoreForm) {
    const fs::path file = kiln::test::makeTempDir() / "form.xml";
    const P<IValueStore> store = create<CXmlValueStoreFactory>()->createValueStore(fileURI(file), kReadWrite);
    ASSERT_TRUE(store);
    store->setString(str("1st"), str("a"));
    store->setString(str("two words"), str("b"));
    store->setInt(str("n"), -5);
    store->setDouble(str("d"), 0.1);
    store->setBool(str("f"), false);
    store->getSubStore(str("sub"), kReadWrite)->setString(str("k"), str("v"));
    EXPECT_EQ(readText(file), kMark + "<valuestore __L__1st=\"a\" two__32__words=\"b\" n=\"-5\" d=\"0.1\" f=\"false\">\n"
                                      "\t<sub k=\"v\" />\n</valuestore>\n");

    // A name holding "__L__" after its first character reads without it.
    kiln::test::writeText(file, "<valuestore x__L__y=\"1\"><__L__9a /></valuestore>");
    store->reload();
    EXPECT_EQ(namesOf(store->getValueNames()), (std::vector<std::string>{"xy"}));
    EXPECT_EQ(namesOf(store->getSubStoreNames()), (std::vector<std::string>{"9a"}));
    EXPECT_TRUE(store->hasSubStore(str("9a")));
}

TEST(CXmlValueStore, ReadsTypedValuesAsItsFilesHoldThem) {
    const P<CXmlValueStore> store = create<CXmlValueStore>(P<IInStream>(
        streamOf("<valuestore empty=\"\" word=\"abc\" big=\"True\" one=\"1\" lower=\"true\" spaced=\" 7\" damaged=\"a*b\" />")));
    bool found = false;
    EXPECT_EQ(store->getInt(str("empty"), 9, &found), 0);
    EXPECT_TRUE(found);
    EXPECT_EQ(store->getInt(str("missing"), 9, &found), 9);
    EXPECT_FALSE(found);
    EXPECT_EQ(store->getDouble(str("missing"), 0.123456789), 0.123456789);
    EXPECT_THROW(store->getInt(str("word"), 0), CParseError);
    EXPECT_THROW(store->getInt64(str("spaced"), 0), CParseError);
    EXPECT_THROW(store->getDouble(str("word"), 0), CParseError);
    EXPECT_FALSE(store->getBool(str("big"), true));
    EXPECT_FALSE(store->getBool(str("one"), true));
    EXPECT_TRUE(store->getBool(str("lower"), false));
    EXPECT_TRUE(store->getBool(str("missing"), true));
    const P<IMemoryBlock> fallback = create<CMemoryBlock>(1, "x");
    EXPECT_EQ(store->loadBinary(str("empty"), fallback).get(), fallback.get());
    EXPECT_THROW(store->loadBinary(str("damaged"), fallback), CParseError);
    EXPECT_THROW(store->load(*streamOf("")), CMethodNotImplementedError);
    EXPECT_THROW(store->assignTo(*store), CMethodNotImplementedError);
}

TEST(CXmlValueStore, KeepsValuesAsElementsInElementLayout) {
    const P<CXmlValueStore> store = create<CXmlValueStore>();
    store->setString(str("key"), str("first"));
    store->setString(str("key"), str("second"));
    EXPECT_EQ(utf8(store->getString(str("key"), str("?"))), "first");
    EXPECT_FALSE(store->hasValue(str("key")));
    EXPECT_EQ(namesOf(store->getSubStoreNames()), (std::vector<std::string>{"key", "key"}));
    const P<CMemoryIOStream> out = create<CMemoryIOStream>();
    store->writeTo(*out, false);
    EXPECT_EQ(streamtest::bytesOf(*out),
              "<valuestore>\n\t<key>\n\t\t<![CDATA[first]]>\n\t</key>\n\t<key>\n\t\t<![CDATA[second]]>\n\t</key>\n"
              "</valuestore>\n");

    // Plain element text written by other programs reads too, white space condensed.
    const P<CXmlValueStore> read =
        create<CXmlValueStore>(P<IInStream>(streamOf("<valuestore><k>  x   y </k><n/></valuestore>")));
    read->setValuesAsAttributes(false);
    EXPECT_EQ(utf8(read->getString(str("k"), str("?"))), "x y");
    bool found = true;
    EXPECT_EQ(utf8(read->getString(str("n"), str("?"), &found)), "?");
    EXPECT_FALSE(found);
}

TEST(CXmlValueStore, WritesTheFileOnlyForChanges) {
    const fs::path file = kiln::test::makeTempDir() / "lazy.xml";
    const P<CXmlValueStore> store = create<CXmlValueStore>(fileURI(file), IValueStore::kRead);
    EXPECT_FALSE(store->getSubStore(str("missing"), IValueStore::kRead));
    store->flush();
    EXPECT_FALSE(fs::exists(file));
    EXPECT_TRUE(store->getSubStore(str("made"), kReadWrite));
    EXPECT_EQ(readText(file), kMark + "<valuestore>\n\t<made />\n</valuestore>\n");
    store->removeSubStore(str("made"));
    EXPECT_EQ(readText(file), kMark + "<valuestore />\n");
    // Texts XML cannot carry are refused and change nothing.
    EXPECT_THROW(store->setString(str("bell"), str("\x07")), CInvalidArgError);
    EXPECT_FALSE(store->hasValue(str("bell")));
    EXPECT_EQ(readText(file), kMark + "<valuestore />\n");
}

TEST(CXmlValueStore, ReportsBrokenFilesAndKeepsItsDocumentOnAFailedReload) {
    const fs::path file = kiln::test::makeTempDir() / "broken.xml";
    kiln::test::writeText(file, "<valuestore>\n  <a></b>\n</valuestore>");
    try {
        create<CXmlValueStore>(fileURI(file), kReadWrite);
        FAIL() << "no error";
    } catch (const CParseError& e) {
        EXPECT_EQ(std::string(e.what()).substr(0, 48), "XML Parse Error in file 'broken.xml', line 2, co") << e.what();
    }
    kiln::test::writeText(file, "<valuestore a=\"1\" />");
    const P<CXmlValueStore> store = create<CXmlValueStore>(fileURI(file), kReadWrite);
    const P<IValueStore> sub = store->getSubStore(str("s"), kReadWrite);
    kiln::test::writeText(file, "<valuestore a=\"2\"");
    EXPECT_THROW(store->reload(), CParseError);
    EXPECT_EQ(store->getInt(str("a"), 0), 1);
    EXPECT_NO_THROW(sub->setInt(str("x"), 1));
    kiln::test::writeText(file, "<valuestore a=\"3\" />");
    store->reload();
    EXPECT_EQ(store->getInt(str("a"), 0), 3);
    // The sub-store's element went with the old document.
    EXPECT_THROW(sub->getInt(str("x"), 0), CInvalidObjectStateError);
}

TEST(CXmlValueStoreFactory, ServesOnlyFileURIsOfXmlFiles) {
    const fs::path dir = kiln::test::makeTempDir();
    const P<CXmlValueStoreFactory> factory = create<CXmlValueStoreFactory>();
    const P<IValueStore> store = factory->createValueStore(fileURI(dir / "Settings.XML"), IValueStore::kRead);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->getAccess(), IValueStore::kRead);
    EXPECT_FALSE(factory->createValueStore(fileURI(dir / "settings.json"), kReadWrite));
    EXPECT_FALSE(factory->createValueStore(CURI(String("registry:HKEY_CURRENT_USER/a.xml")), kReadWrite));
}

TEST(CXmlValueStore, KeepsTheOldFileWhenTheDiskIsFull) {
    const fs::path mountPoint = kiln::test::makeTempDir() / "small";
    fs::create_directories(mountPoint);
    if (::mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "cannot mount a small tmpfs: " << std::strerror(errno);
    struct Unmount {
        fs::path at;
        ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
    } unmount{mountPoint};

    const fs::path file = mountPoint / "settings.xml";
    const P<CXmlValueStore> store = create<CXmlValueStore>(fileURI(file), kReadWrite);
    store->setString(str("kept"), str("old value"));
    const std::string before = readText(file);
    // Fill the rest of the disk.
    {
        const std::string block(4096, 'x');
        FILE* filler = std::fopen((mountPoint / "filler").c_str(), "wb");
        ASSERT_TRUE(filler);
        while (std::fwrite(block.data(), 1, block.size(), filler) == block.size()) {
        }
        std::fclose(filler);
    }
    EXPECT_THROW(store->setString(str("big"), str(std::string(32768, 'y'))), CFileError);
    EXPECT_EQ(readText(file), before);
    std::vector<std::string> left;
    for (const fs::directory_entry& entry : fs::directory_iterator(mountPoint))
        left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"filler", "settings.xml"}));
}

TEST(CXmlValueStore, ParsesWithItsOwnWhiteSpaceSettingWhileDocumentsParseWithTheirs) {
    std::thread documents([] {
        for (int i = 0; i < 300; ++i) {
            const P<CXmlDocument> document = create<CXmlDocument>(String("utf-8"), String("1.0"));
            document->load(P<IInStream>(streamOf("<a>x  y</a>")));
            ASSERT_EQ(utf8(document->getRoot()->getText()), "x  y");
        }
    });
    for (int i = 0; i < 300; ++i) {
        const P<CXmlValueStore> store =
            create<CXmlValueStore>(P<IInStream>(streamOf("<valuestore><k>x  y</k></valuestore>")));
        store->setValuesAsAttributes(false);
        ASSERT_EQ(utf8(store->getString(str("k"), str("?"))), "x y");
    }
    documents.join();
}

TEST(CXmlValueStore, SaveThroughALinkReplacesTheFileItPointsToAndClearsStaleTemporaries) {
    const fs::path dir = kiln::test::makeTempDir();
    fs::create_directories(dir / "real");
    const fs::path real = dir / "real" / "settings.xml";
    fs::create_symlink("real/settings.xml", dir / "link.xml");
    // Left beside the file by saves killed half way: an hour old, and one that may still be written.
    const fs::path stale = dir / "real" / ".settings.xml.Ab12Cd.tmp";
    const fs::path fresh = dir / "real" / ".settings.xml.Zz99yy.tmp";
    const fs::path foreign = dir / "real" / ".settings.xml.backup";
    for (const fs::path& file : {stale, fresh, foreign})
        kiln::test::writeText(file, "partial");
    const timespec hourAgo[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, stale.c_str(), hourAgo, 0), 0);
    ASSERT_EQ(::utimensat(AT_FDCWD, foreign.c_str(), hourAgo, 0), 0);

    const P<CXmlValueStore> store = create<CXmlValueStore>(fileURI(dir / "link.xml"), kReadWrite);
    store->setInt(str("a"), 1);
    store->flush();
    EXPECT_TRUE(fs::is_symlink(dir / "link.xml"));
    EXPECT_NE(readText(real).find("a"), std::string::npos);
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(fresh));
    EXPECT_TRUE(fs::exists(foreign));
    const P<CXmlValueStore> again = create<CXmlValueStore>(fileURI(dir / "link.xml"), IValueStore::kRead);
    EXPECT_EQ(again->getInt(str("a"), 0), 1);
}
