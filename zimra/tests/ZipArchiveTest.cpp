// Zip packages: what the writer produces as unzip, zipinfo and Python see it, packages of other writers
// read back, crafted and damaged packages refused, and the file-system view of "zipfile" URIs.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "StreamTestSupport.h"
#include "testsupport/Fixtures.h"
#include "testsupport/RunTool.h"
#include "testsupport/TempHome.h"
#include "zimra/CEndOfStreamError.h"
#include "zimra/CError.h"
#include "zimra/CGlobalObjFactory.h"
#include "zimra/CMethodNotImplementedError.h"
#include "zimra/CStreamClosedError.h"
#include "zimra/CURI.h"
#include "zimra/Cast.h"
#include "zimra/Create.h"
#include "zimra/IPathes.h"
#include "zimra/IStreamManager.h"
#include "zimra/StringConversion.h"
#include "zimra/archive/CArchiveException.h"
#include "zimra/archive/CArchiveFileObject.h"
#include "zimra/archive/zip/CZipFileObjectCursor.h"
#include "zimra/archive/zip/CZipFileSystem.h"
#include "zimra/archive/zip/CZipReader.h"
#include "zimra/archive/zip/CZipStreamFactory.h"
#include "zimra/archive/zip/CZipWriter.h"

using namespace zimra;
using namespace zimra::archive;
using namespace zimra::archive::zip;
using namespace streamtest;
namespace fs = std::filesystem;

namespace {

String u8(const std::string& s) { return fromUTF8(std::string_view(s)); }

P<IURI> entryUri(const std::string& path) {
    return create<CURI>(String(nullptr), u8(path), String(nullptr), String(nullptr), String(nullptr),
                        String(nullptr), String(nullptr));
}

P<IURI> fileUri(const fs::path& path) { return get<IPathes>()->pathToURI(u8(path.string())); }

// The files of a small tree, by archive path; folders end in "/".
const std::map<std::string, std::string>& sampleTree() {
    static const std::map<std::string, std::string> tree = {
        {"config.xml", "<config version=\"1\"/>\n"},
        {"images/", ""},
        {"images/logo.svg", std::string(5000, 'x') + "<svg/>"},
        {"images/\xC3\xA4rger \xE2\x82\xAC.txt", "umlaut and euro\n"},
        {"empty.bin", ""},
        {"data/deep/nested/file.dat", std::string("\0\1\2\3\xFF", 5) + std::string(70000, 'z')},
    };
    return tree;
}

P<CZipWriter> writerFor(const std::map<std::string, std::string>& tree) {
    P<CZipWriter> writer = create<CZipWriter>();
    for (const auto& [path, content] : tree) {
        P<IArchiveFileObject> entry = create<CArchiveFileObject>(*entryUri("/" + path), String(""));
        if (content.empty())
            writer->addEmpty(entry);
        else
            writer->addStream(entry, streamOf(content));
    }
    return writer;
}

fs::path writeZip(const std::map<std::string, std::string>& tree, const char* name = "out.zip") {
    const fs::path zip = kiln::test::makeTempDir("zip") / name;
    writerFor(tree)->writeToUri(*fileUri(zip));
    return zip;
}

std::string readAll(IInStream& in) {
    std::string bytes;
    char buffer[4096];
    for (;;) {
        const int32_t got = in.read(buffer, sizeof buffer);
        if (got <= 0)
            break;
        bytes.append(buffer, static_cast<size_t>(got));
    }
    return bytes;
}

P<CZipReader> readerOf(const fs::path& zip) {
    P<CZipReader> reader = create<CZipReader>();
    reader->loadUri(*fileUri(zip));
    return reader;
}

// Every file entry's content by stored name, folders with an empty content.
std::map<std::string, std::string> contentsOf(CZipReader& reader) {
    std::map<std::string, std::string> found;
    for (const P<CZipFileObject>& entry : reader.getEntries()) {
        const std::string name = utf8(entry->getStoredName());
        if (entry->isFolder()) {
            found[name] = "";
            continue;
        }
        P<IArchiveInStream> in = reader.openEntry(*entry->getURI());
        EXPECT_TRUE(in) << name;
        if (in)
            found[name] = readAll(*in);
    }
    return found;
}

std::string runPython(const std::string& script, const std::vector<std::string>& args = {}) {
    std::vector<std::string> argv{"python3", "-c", script};
    argv.insert(argv.end(), args.begin(), args.end());
    const kiln::test::ToolResult result = kiln::test::runTool(argv);
    EXPECT_TRUE(result.ok()) << result.err;
    return result.out;
}

// A time zone half an hour off whole hours, so that local DOS times cannot pass for UTC.
class ZoneGuard {
public:
    explicit ZoneGuard(const char* zone) {
        if (const char* old = getenv("TZ"))
            saved = old, hadOld = true;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ZoneGuard() {
        if (hadOld)
            setenv("TZ", saved.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::string saved;
    bool hadOld = false;
};

TEST(ZipWriter, PackagesPassUnzipTestAndExtractIdenticallyWithPython) {
    KILN_REQUIRE_TOOL("unzip");
    KILN_REQUIRE_TOOL("python3");
    const fs::path zip = writeZip(sampleTree());
    const kiln::test::ToolResult tested = kiln::test::runTool({"unzip", "-t", zip.string()});
    EXPECT_TRUE(tested.ok()) << tested.out << tested.err;
    EXPECT_NE(tested.out.find("No errors detected"), std::string::npos) << tested.out;

    // Python extracts every entry; its view of names, UTF-8 flags and contents must match the tree.
    const fs::path target = kiln::test::makeTempDir("extract");
    const std::string listing = runPython(
        "import sys, zipfile, os\n"
        "z = zipfile.ZipFile(sys.argv[1])\n"
        "assert z.testzip() is None\n"
        "z.extractall(sys.argv[2])\n"
        "for i in z.infolist():\n"
        "    print(i.filename.encode().hex(), i.flag_bits & 0x800, i.compress_type, i.file_size)\n",
        {zip.string(), target.string()});
    std::map<std::string, std::string> fromPython;
    size_t lines = 0;
    for (const auto& [path, content] : sampleTree()) {
        std::string hex;
        for (unsigned char c : path)
            hex += "0123456789abcdef"[c >> 4], hex += "0123456789abcdef"[c & 15];
        const bool folder = path.back() == '/';
        const std::string line = hex + " 2048 " + (folder ? "0" : "8") + " " + std::to_string(content.size());
        EXPECT_NE(listing.find(line + "\n"), std::string::npos) << path << "\n" << listing;
        ++lines;
        if (folder)
            EXPECT_TRUE(fs::is_directory(target / fs::u8path(path)));
        else
            EXPECT_EQ(kiln::test::readText(target / fs::u8path(path)), content) << path;
    }
    EXPECT_EQ(std::count(listing.begin(), listing.end(), '\n'), static_cast<long>(lines));
}

TEST(ZipWriter, ZipinfoShowsUtf8NamesAndLocalTimesBesideTheUtcField) {
    KILN_REQUIRE_TOOL("zipinfo");
    ZoneGuard zone("Asia/Kolkata");
    const time_t before = std::time(nullptr);
    const fs::path zip = writeZip({{"\xC3\xA4rger \xE2\x82\xAC.txt", "x"}});
    // The package says "made on MS-DOS": without the UTF-8 flag unzip would read the name as code page 437.
    setenv("LANG", "C.UTF-8", 1);
    const kiln::test::ToolResult names = kiln::test::runTool({"zipinfo", "-1", zip.string()});
    EXPECT_EQ(names.out, "\xC3\xA4rger \xE2\x82\xAC.txt\n");

    const kiln::test::ToolResult verbose = kiln::test::runTool({"zipinfo", "-v", zip.string()});
    ASSERT_TRUE(verbose.ok()) << verbose.err;
    char local[64];
    char utc[64];
    struct tm parts;
    localtime_r(&before, &parts);
    strftime(local, sizeof local, "%Y %b %d %H:%M", &parts);
    gmtime_r(&before, &parts);
    strftime(utc, sizeof utc, "%Y %b %d %H:%M", &parts);
    const std::string& out = verbose.out;
    // The DOS field holds local time (to the minute; the test may straddle a minute), the UT field UTC.
    const auto dos = out.find("(DOS date/time):");
    ASSERT_NE(dos, std::string::npos) << out;
    const std::string dosLine = out.substr(dos, out.find('\n', dos) - dos);
    EXPECT_NE(dosLine.find(local), std::string::npos) << dosLine << " vs " << local;
    EXPECT_NE(out.find(std::string(utc)), std::string::npos) << out;
    EXPECT_NE(out.find("UTC"), std::string::npos) << out;
}

TEST(ZipWriter, EntriesWithoutContentAndLongNamesRoundTrip) {
    const std::string longName = "folder/" + std::string(1500, 'n') + ".txt";
    const std::map<std::string, std::string> tree = {{longName, "long"}, {"zero.txt", ""}};
    const fs::path zip = writeZip(tree);
    P<CZipReader> reader = readerOf(zip);
    EXPECT_EQ(contentsOf(*reader), tree);
    for (const P<CZipFileObject>& entry : reader->getEntries()) {
        if (utf8(entry->getStoredName()) == "zero.txt") {
            EXPECT_EQ(entry->getSize(), 0);
        }
    }
}

TEST(ZipWriter, AFailingTargetOrSourceIsReportedNotDeliveredAsAShorterZip) {
    class FailingOut : public CObject, public virtual IOutStream {
    public:
        int64_t getPosition() override { return 0; }
        int64_t getSize() override { return -1; }
        bool isClosed() override { return false; }
        void close() override {}
        P<IURI> getURI() override { return nullptr; }
        void writeFully(const void*, int32_t) override { throw CError(String("disk full"), String("")); }
        int32_t write(const void* s, int32_t n) override {
            writeFully(s, n);
            return n;
        }
        void flush() override {}
    };
    EXPECT_THROW(writerFor(sampleTree())->write(create<FailingOut>()), CError);

    class FailingIn : public CObject, public virtual IInStream {
    public:
        int64_t getPosition() override { return 0; }
        int64_t getSize() override { return 100; }
        bool isClosed() override { return false; }
        void close() override {}
        P<IURI> getURI() override { return nullptr; }
        void readFully(void*, int32_t) override { fail(); }
        int32_t read(void*, int32_t) override { fail(); }
        int32_t readSome(void*, int32_t) override { fail(); }
        void skipFully(int32_t) override { fail(); }
        int32_t skip(int32_t) override { fail(); }
        int32_t skipSome(int32_t) override { fail(); }
        bool isEndOfStream() override { return false; }

    private:
        [[noreturn]] void fail() { throw CError(String("read error"), String("")); }
    };
    P<CZipWriter> writer = create<CZipWriter>();
    writer->addStream(create<CArchiveFileObject>(*entryUri("/broken.bin"), String("")), create<FailingIn>());
    P<CMemoryIOStream> out = create<CMemoryIOStream>();
    EXPECT_THROW(writer->write(out), CError);
    EXPECT_EQ(out->getSize(), 0);
}

TEST(ZipReader, ReadsPackagesOfZipAndPython) {
    KILN_REQUIRE_TOOL("zip");
    KILN_REQUIRE_TOOL("python3");
    const fs::path source = kiln::test::makeTempDir("tree");
    std::map<std::string, std::string> expected;
    for (const auto& [path, content] : sampleTree()) {
        if (path.back() == '/') {
            fs::create_directories(source / fs::u8path(path));
            expected[path] = "";
        } else {
            fs::create_directories((source / fs::u8path(path)).parent_path());
            kiln::test::writeText(source / fs::u8path(path), content);
            expected[path] = content;
        }
    }
    const fs::path dir = kiln::test::makeTempDir("others");
    const fs::path byZip = dir / "byzip.zip";
    const kiln::test::ToolResult zipped =
        kiln::test::runTool({"zip", "-q", "-r", "-6", byZip.string(), "."}, std::nullopt, source);
    ASSERT_TRUE(zipped.ok()) << zipped.err;
    const fs::path byPython = dir / "bypython.zip";
    runPython(
        "import sys, zipfile, os\n"
        "with zipfile.ZipFile(sys.argv[2], 'w', zipfile.ZIP_DEFLATED) as z:\n"
        "    for root, dirs, files in os.walk(sys.argv[1]):\n"
        "        for d in dirs: z.write(os.path.join(root, d), os.path.relpath(os.path.join(root, d), sys.argv[1]) + '/')\n"
        "        for f in files:\n"
        "            p = os.path.join(root, f)\n"
        "            z.write(p, os.path.relpath(p, sys.argv[1]), zipfile.ZIP_STORED if f.endswith('.dat') else zipfile.ZIP_DEFLATED)\n",
        {source.string(), byPython.string()});

    for (const fs::path& zip : {byZip, byPython}) {
        P<CZipReader> reader = readerOf(zip);
        std::map<std::string, std::string> found = contentsOf(*reader);
        // Both writers add entries for every folder; only the files and the tree's own folder entry count.
        for (auto it = found.begin(); it != found.end();) {
            if (it->first.back() == '/' && !expected.count(it->first))
                it = found.erase(it);
            else
                ++it;
        }
        EXPECT_EQ(found, expected) << zip;
    }
}

TEST(ZipReader, EntriesCarryZipfileUrisAndFolderEntriesOpenNoStream) {
    const fs::path zip = writeZip({{"config.xml", "<c/>"}, {"images/", ""}});
    P<CZipReader> reader = readerOf(zip);
    ASSERT_EQ(reader->getCount(), 2);
    std::map<std::string, P<CZipFileObject>> byName;
    while (reader->hasMoreElements()) {
        P<IArchiveFileObject> entry(cast<IArchiveFileObject>(reader->next().get()));
        ASSERT_TRUE(entry);
        CZipFileObject* object = dynamic_cast<CZipFileObject*>(entry.get());
        byName[utf8(object->getStoredName())] = P<CZipFileObject>(object);
    }
    const P<IURI> config = byName["config.xml"]->getURI();
    EXPECT_TRUE(config->isScheme(String("zipfile")));
    EXPECT_EQ(utf8(config->getPath()), "/config.xml");
    const std::string query = utf8(config->getQuery());
    EXPECT_EQ(query.rfind("offset=", 0), 0u) << query;
    EXPECT_NE(query.find_first_of("0123456789"), std::string::npos);
    EXPECT_EQ(utf8(config->getFragment()), utf8(fileUri(zip)->toString()));
    EXPECT_TRUE(byName["config.xml"]->isFile());

    CZipFileObject& folder = *byName["images/"];
    EXPECT_TRUE(folder.isFolder());
    EXPECT_EQ(utf8(folder.getName()), "images");
    EXPECT_FALSE(reader->openEntry(*folder.getURI()));

    // The entry is found by the path before "?offset=", whatever the number.
    P<IArchiveInStream> in = reader->openEntry(*entryUri("/config.xml?offset=999"));
    ASSERT_TRUE(in);
    EXPECT_EQ(readAll(*in), "<c/>");
    EXPECT_FALSE(reader->openEntry(*entryUri("/missing.xml")));
}

TEST(ZipReader, AnEmptyPackageLoadsAndANonZipFailsWithItsName) {
    P<CMemoryIOStream> empty = create<CMemoryIOStream>();
    create<CZipWriter>()->write(empty);
    empty->seek(0);
    P<CZipReader> reader = create<CZipReader>();
    reader->load(empty);
    EXPECT_EQ(reader->getCount(), 0);
    EXPECT_FALSE(reader->hasMoreElements());

    const fs::path notZip = kiln::test::makeTempDir("nz") / "notes.zip";
    kiln::test::writeText(notZip, std::string(3000, 'q'));
    try {
        readerOf(notZip);
        ADD_FAILURE();
    } catch (const CArchiveException& error) {
        const std::string message = utf8(error.getMessage());
        EXPECT_EQ(message.rfind("Error loading zip", 0), 0u) << message;
        EXPECT_NE(message.find("notes.zip"), std::string::npos) << message;
        EXPECT_EQ(utf8(error.getDescription()), "zimra.archive.zip.exception");
    }
}

TEST(ZipReader, OpeningAnotherEntryClosesTheStreamOpenedBefore) {
    const fs::path zip = writeZip({{"a.txt", "first"}, {"b.txt", "second"}});
    P<CZipReader> reader = readerOf(zip);
    P<IArchiveInStream> a = reader->openEntry(*entryUri("/a.txt"));
    P<IArchiveInStream> b = reader->openEntry(*entryUri("/b.txt"));
    EXPECT_TRUE(a->isClosed());
    char byte;
    EXPECT_THROW(a->read(&byte, 1), CStreamClosedError);
    EXPECT_EQ(readAll(*b), "second");
    // The stream keeps its reader alive.
    reader = nullptr;
    P<IArchiveInStream> again = b;
    EXPECT_TRUE(again->isEndOfStream());
}

// Crafted packages, made by Python from a good one, each failing cleanly: at load or when the entry is read.
TEST(ZipReader, CraftedAndDamagedPackagesFailCleanly) {
    KILN_REQUIRE_TOOL("python3");
    const fs::path dir = kiln::test::makeTempDir("crafted");
    runPython(
        "import sys, zipfile, struct, os\n"
        "d = sys.argv[1]\n"
        "def make(name, entries, method=zipfile.ZIP_STORED):\n"
        "    with zipfile.ZipFile(os.path.join(d, name), 'w', method) as z:\n"
        "        for n, data in entries: z.writestr(n, data)\n"
        "make('dotdot.zip', [('ok.txt', 'x'), ('../evil.txt', 'x')])\n"
        "make('absolute.zip', [('/etc/evil.txt', 'x')])\n"
        "make('backslash.zip', [('a\\\\..\\\\..\\\\evil.txt', 'x')])\n"
        "make('good.zip', [('a.txt', 'hello world ' * 10), ('b.txt', 'second entry')])\n"
        "good = open(os.path.join(d, 'good.zip'), 'rb').read()\n"
        "cd = good.rfind(b'PK\\x01\\x02', 0, good.rfind(b'PK\\x01\\x02'))\n"
        "eocd = good.rfind(b'PK\\x05\\x06')\n"
        "open(os.path.join(d, 'truncated.zip'), 'wb').write(good[:cd + 20] + good[eocd:])\n"
        "open(os.path.join(d, 'cut.zip'), 'wb').write(good[:len(good) // 2])\n"
        "huge = bytearray(good)\n"
        "struct.pack_into('<I', huge, cd + 20, 0x7FFFFFF0)\n"
        "struct.pack_into('<I', huge, cd + 24, 0xFFFFFFF0)\n"
        "open(os.path.join(d, 'huge.zip'), 'wb').write(bytes(huge))\n"
        "bad = bytearray(good)\n"
        "bad[good.find(b'hello') + 3] ^= 0x20\n"
        "open(os.path.join(d, 'badcrc.zip'), 'wb').write(bytes(bad))\n"
        "short = bytearray(good)\n"
        "struct.pack_into('<I', short, cd + 24, 200)\n"
        "open(os.path.join(d, 'storedlonger.zip'), 'wb').write(bytes(short))\n"
        "make('deflated.zip', [('a.txt', 'hello world ' * 10), ('b.txt', 'second entry')], zipfile.ZIP_DEFLATED)\n"
        "flat = open(os.path.join(d, 'deflated.zip'), 'rb').read()\n"
        "fcd = flat.rfind(b'PK\\x01\\x02', 0, flat.rfind(b'PK\\x01\\x02'))\n"
        "longer = bytearray(flat)\n"
        "struct.pack_into('<I', longer, fcd + 24, 200)\n"
        "struct.pack_into('<I', longer, 22, 200)\n"
        "open(os.path.join(d, 'longerthandata.zip'), 'wb').write(bytes(longer))\n",
        {dir.string()});

    for (const char* name : {"dotdot.zip", "absolute.zip", "backslash.zip", "truncated.zip", "cut.zip", "huge.zip",
                             "storedlonger.zip"}) {
        try {
            readerOf(dir / name);
            ADD_FAILURE() << name << " loaded";
        } catch (const CArchiveException& error) {
            EXPECT_EQ(utf8(error.getMessage()).rfind("Error loading zip", 0), 0u) << name;
        }
    }
    for (const char* name : {"badcrc.zip", "longerthandata.zip"}) {
        P<CZipReader> reader = readerOf(dir / name);
        P<IArchiveInStream> in = reader->openEntry(*entryUri("/a.txt"));
        ASSERT_TRUE(in) << name;
        EXPECT_THROW(readAll(*in), CArchiveException) << name;
        // The untouched entry of the same package still reads.
        P<IArchiveInStream> second = reader->openEntry(*entryUri("/b.txt"));
        EXPECT_EQ(readAll(*second), "second entry") << name;
    }
}

TEST(ZipFileSystem, BrowsesThePackageAsReadOnlyFolders) {
    const fs::path zip = writeZip(sampleTree());
    P<CZipReader> reader = readerOf(zip);
    P<IArchiveFileSystem> files = reader->getFileSystem();
    EXPECT_EQ(utf8(files->getMimeType()), "application/zip");
    const String fragment = fileUri(zip)->toString();

    std::vector<std::string> roots;
    P<IConstArray> rootList = files->getRoots();
    for (int32_t i = 0; i < rootList->getCount(); ++i)
        roots.push_back(utf8(checkedCast<IURI>(rootList->get(i).get())->getPath()));
    std::sort(roots.begin(), roots.end());
    // "data/" has no entry of its own, so its nested file is no root and no child of a root folder.
    EXPECT_EQ(roots, (std::vector<std::string>{"/config.xml", "/empty.bin", "/images/"}));

    P<IURI> images = create<CURI>(String("zipfile"), String("/images/"), String(nullptr), String(nullptr),
                                  String(nullptr), String("offset=1"), fragment);
    EXPECT_TRUE(files->supportsURI(*images));
    P<IFileObjectCursor> cursor = files->createFolderCursor(*images, String("*"));
    ASSERT_TRUE(cursor);
    std::vector<std::string> children;
    while (cursor->moveNext())
        children.push_back(utf8(cursor->getURI()->getPath()));
    std::sort(children.begin(), children.end());
    EXPECT_EQ(children, (std::vector<std::string>{"/images/logo.svg", "/images/\xC3\xA4rger \xE2\x82\xAC.txt"}));

    // Found by path alone; the nested file is reached by its URI and by a cursor on its folder's URI.
    P<IURI> nested = create<CURI>(String("zipfile"), String("/data/deep/nested/file.dat"), String(nullptr),
                                  String(nullptr), String(nullptr), String("offset=12345"), fragment);
    P<IFileObject> object = files->getFileObject(*nested);
    ASSERT_TRUE(object);
    EXPECT_EQ(object->getSize(), 70005);
    P<CZipFileObjectCursor> folderCursor = create<CZipFileObjectCursor>(*create<CURI>(
        String("zipfile"), String("/data/deep/nested/"), String(nullptr), String(nullptr), String(nullptr),
        String(nullptr), fragment));
    EXPECT_EQ(folderCursor->getChildCount(), 1);

    const struct {
        std::function<void()> call;
        const char* name;
    } refused[] = {
        {[&] { files->createFolder(*images, false); }, "CZipFileSystem::createFolder"},
        {[&] { files->deleteFile(*nested, false); }, "CZipFileSystem::deleteFile"},
        {[&] { files->deleteFolder(*images, false); }, "CZipFileSystem::deleteFolder"},
        {[&] { files->deleteNonEmptyFolder(*images, false); }, "CZipFileSystem::deleteNonEmptyFolder"},
        {[&] { files->getFileInformation(*nested); }, "CZipFileSystem::getFileInformation"},
        {[&] { files->copyFile(*nested, *images, false, nullptr); }, "IFileSystem::copyFile"},
    };
    for (const auto& r : refused) {
        try {
            r.call();
            ADD_FAILURE() << r.name;
        } catch (const CMethodNotImplementedError& error) {
            EXPECT_EQ(utf8(error.getMethodName()), r.name);
        }
    }
}

TEST(ZipFileSystem, CursorsRefuseOtherSchemesAndReportUnreadablePackages) {
    try {
        create<CZipFileObjectCursor>(*create<CURI>(String("file:///tmp/x/")));
        ADD_FAILURE();
    } catch (const CException& error) {
        EXPECT_EQ(utf8(error.getMessage()), "CZipFileObjectCursor: wrong URI 'file:///tmp/x/'");
    }
    const fs::path broken = kiln::test::makeTempDir("broken") / "broken.zip";
    kiln::test::writeText(broken, "PK\x03\x04 not really");
    P<IURI> folder = create<CURI>(String("zipfile"), String("/"), String(nullptr), String(nullptr), String(nullptr),
                                  String(nullptr), fileUri(broken)->toString());
    EXPECT_THROW(create<CZipFileObjectCursor>(*folder), CArchiveException);
}

TEST(ZipStreamFactory, ServesEntriesOfAnyPackageAndReusesItsReader) {
    const fs::path first = writeZip({{"a.txt", "from first"}}, "first.zip");
    const fs::path second = writeZip({{"a.txt", "from second"}, {"dir/", ""}}, "second.zip");
    auto uriIn = [](const fs::path& zip, const char* path) {
        return create<CURI>(String("zipfile"), String(path), String(nullptr), String(nullptr), String(nullptr),
                            String("offset=0"), fileUri(zip)->toString());
    };
    P<CZipStreamFactory> factory = create<CZipStreamFactory>();
    EXPECT_EQ(readAll(*factory->createInStream(*uriIn(first, "/a.txt"), 1)), "from first");
    P<CZipReader> cached = factory->getCachedReader();
    EXPECT_EQ(readAll(*factory->createInStream(*uriIn(first, "/a.txt"), 1)), "from first");
    EXPECT_EQ(factory->getCachedReader().get(), cached.get());
    EXPECT_EQ(readAll(*factory->tryCreateInStream(*uriIn(second, "/a.txt"), 1)), "from second");
    EXPECT_NE(factory->getCachedReader().get(), cached.get());

    EXPECT_FALSE(factory->tryCreateInStream(*uriIn(second, "/dir/"), 1));
    try {
        factory->createInStream(*uriIn(second, "/dir/"), 1);
        ADD_FAILURE();
    } catch (const CException& error) {
        EXPECT_EQ(utf8(error.getMessage()), "Zip InStream could not be created for folders.");
    }
    EXPECT_FALSE(factory->tryCreateInStream(*create<CURI>(String("file:///a.txt")), 1));
    EXPECT_FALSE(factory->tryCreateOutStream(*uriIn(first, "/a.txt"), 0, 2, false));
    const struct {
        std::function<void()> call;
        const char* message;
    } refused[] = {
        {[&] { factory->createResetableInStream(*uriIn(first, "/a.txt"), 1); }, "Zip InStreams are not resetable"},
        {[&] { factory->createSeekableInStream(*uriIn(first, "/a.txt"), 1); }, "Zip InStreams are not seekable"},
        {[&] { factory->createOutStream(*uriIn(first, "/a.txt"), 0, 2, false); }, "Zip OutStreams could not be created"},
        {[&] { factory->createSeekableIOStream(*uriIn(first, "/a.txt"), 0, 2, false); }, "Zip IOStreams could not be created"},
    };
    for (const auto& r : refused) {
        try {
            r.call();
            ADD_FAILURE() << r.message;
        } catch (const CError& error) {
            EXPECT_EQ(utf8(error.getMessage()), r.message);
        }
    }
}

TEST(ZipStreamFactory, TheStreamManagerServesZipfileUris) {
    const fs::path zip = writeZip({{"inner/config.xml", "<x/>"}});
    P<IURI> uri = create<CURI>(String("zipfile"), String("/inner/config.xml"), String(nullptr), String(nullptr),
                               String(nullptr), String("offset=0"), fileUri(zip)->toString());
    P<IInStream> in = get<IStreamManager>()->createInStream(*uri, 1);
    EXPECT_EQ(readAll(*in), "<x/>");
}

}  // namespace
