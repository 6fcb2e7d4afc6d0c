// The JSON value store and its factory: files that jq and Python read back, exact round trips of every
// value kind, typed reads of other kinds, access rules, and saves that a full disk cannot cut short.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "testsupport/Fixtures.h"
#include "testsupport/RunTool.h"
#include "testsupport/TempHome.h"
#include "zimra/CException.h"
#include "zimra/CFileAccessDeniedError.h"
#include "zimra/CFileNotFoundError.h"
#include "zimra/CJsonParser.h"
#include "zimra/CJsonParserError.h"
#include "zimra/CJsonValueStore.h"
#include "zimra/CJsonValueStoreFactory.h"
#include "zimra/CMemoryBlock.h"
#include "zimra/CMemoryIOStream.h"
#include "zimra/CMethodNotImplementedError.h"
#include "zimra/CParseError.h"
#include "zimra/CURI.h"
#include "zimra/CVariantArray.h"
#include "zimra/CVariantDouble.h"
#include "zimra/CVariantInt64.h"
#include "zimra/CVariantMap.h"
#include "zimra/Cast.h"
#include "zimra/Create.h"
#include "zimra/IString.h"
#include "zimra/StringConversion.h"

using namespace zimra;
namespace fs = std::filesystem;

namespace {

constexpr int32_t kRead = IValueStore::kRead;
constexpr int32_t kWrite = IValueStore::kWrite;
constexpr int32_t kReadWrite = kRead | kWrite;

std::string utf8(const String& text) {
    return zimra::toUtf8Text(text);
}

P<IURI> fileURI(const fs::path& path) {
    return create<CURI>(String("file"), fromUTF8(path.string()), String(), String(), String(), String(), String());
}

P<CJsonValueStore> open(const fs::path& path, int32_t access = kReadWrite) {
    return create<CJsonValueStore>(*fileURI(path), access);
}

std::vector<std::string> names(const P<IConstEnum>& items) {
    std::vector<std::string> out;
    while (items->hasMoreElements())
        out.push_back(utf8(String(dynamic_cast<const IString*>(items->nextConst().get()))));
    return out;
}

// The message of the exception of type E that call throws; a test failure when it throws none.
template <class E>
std::string messageOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const E& error) {
        return error.what();
    }
    ADD_FAILURE() << "no exception thrown";
    return "";
}

// A store made from JSON text through load.
P<CJsonValueStore> loaded(const std::string& json, int32_t access = kReadWrite) {
    P<CJsonValueStore> store = create<CJsonValueStore>(create<CVariantMap>(), access);
    P<CMemoryIOStream> stream = create<CMemoryIOStream>(create<CMemoryBlock>(static_cast<int32_t>(json.size()),
                                                                             json.data()));
    store->load(*stream);
    return store;
}

// Python's own JSON reader runs the checks: a failing assertion ends it with an error.
void expectPython(const fs::path& file, const std::string& checks) {
    const std::string program = "import json, math, sys\n"
                                "d = json.load(open(sys.argv[1], encoding='utf-8'))\n" +
                                checks;
    const auto result = kiln::test::runTool({"python3", "-c", program, file.string()});
    EXPECT_TRUE(result.ok()) << result.err;
}

void expectJqAccepts(const fs::path& file) {
    const auto result = kiln::test::runTool({"jq", ".", file.string()});
    EXPECT_TRUE(result.ok()) << result.err;
}

const std::string kGreek = "\xCE\xBA\xCE\xB1\xCE\xBB\xCE\xB7\xCE\xBC\xCE\xAD\xCF\x81\xCE\xB1";  // kalimera
const std::string kKey = "\xE9\x8D\xB5 \xC3\xBC";                                                 // CJK, u-umlaut
const std::string kClef = "\xF0\x9D\x84\x9E";                                                     // outside the BMP

struct DoubleCase {
    const char* key;
    double value;
    const char* python;  // the same number as Python writes it
};

const DoubleCase kDoubles[] = {
    {"two", 2.0, "2.0"},
    {"minusZero", -0.0, "-0.0"},
    {"tenth", 0.1, "0.1"},
    {"third", 1.0 / 3.0, "0.3333333333333333"},
    {"pi", 3.141592653589793, "3.141592653589793"},
    {"sevenDigits", 1234567.0, "1234567.0"},
    {"huge", 1e308, "1e308"},
    {"max", DBL_MAX, "1.7976931348623157e308"},
    {"smallNormal", DBL_MIN, "2.2250738585072014e-308"},
    {"smallest", 5e-324, "5e-324"},
    {"negative", -123456.789012345, "-123456.789012345"},
    {"wholeBeyondInt64", 1e19, "1e19"},
};

}  // namespace

TEST(CJsonValueStore, SavesEveryValueKindSoThatItReadsBackEqualAndToolsReadTheFile) {
    const fs::path file = kiln::test::makeTempDir() / "settings.json";
    {
        P<CJsonValueStore> store = open(file);
        store->setString(String("empty"), String(u""));
        store->setString(fromUTF8(kKey), fromUTF8(kGreek + " " + kClef));
        store->setString(String("escapes"), fromUTF8("quote\" backslash\\ tab\t line\n bell\x07 slash/"));
        store->setInt(String("intMax"), std::numeric_limits<int32_t>::max());
        store->setInt(String("intMin"), std::numeric_limits<int32_t>::min());
        store->setInt64(String("int64Max"), std::numeric_limits<int64_t>::max());
        store->setInt64(String("int64Min"), std::numeric_limits<int64_t>::min());
        store->setInt64(String("beyondDoubles"), (int64_t{1} << 53) + 1);
        store->setBool(String("yes"), true);
        store->setBool(String("no"), false);
        for (const DoubleCase& c : kDoubles)
            store->setDouble(String(c.key), c.value);
        P<IValueStore> inner = store->getSubStore(fromUTF8(kGreek), kReadWrite)->getSubStore(String("deeper"), kReadWrite);
        inner->setString(String("leaf"), fromUTF8(kClef));
        store->getSubStore(String("emptyStore"), kReadWrite);
        store->flush();
    }

    P<CJsonValueStore> again = open(file);
    EXPECT_EQ(utf8(again->getString(String("empty"), String("default"))), "");
    EXPECT_EQ(utf8(again->getString(fromUTF8(kKey), String(u""))), kGreek + " " + kClef);
    EXPECT_EQ(utf8(again->getString(String("escapes"), String(u""))),
              "quote\" backslash\\ tab\t line\n bell\x07 slash/");
    EXPECT_EQ(again->getInt(String("intMax"), 0), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(again->getInt(String("intMin"), 0), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(again->getInt64(String("int64Max"), 0), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(again->getInt64(String("int64Min"), 0), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(again->getInt64(String("beyondDoubles"), 0), (int64_t{1} << 53) + 1);
    EXPECT_TRUE(again->getBool(String("yes"), false));
    EXPECT_FALSE(again->getBool(String("no"), true));
    for (const DoubleCase& c : kDoubles) {
        bool found = false;
        const double value = again->getDouble(String(c.key), 42.0, &found);
        EXPECT_TRUE(found) << c.key;
        EXPECT_EQ(std::memcmp(&value, &c.value, sizeof value), 0) << c.key << ": " << value;
        // A double, however whole, is no integer of the file.
        EXPECT_EQ(again->getInt64(String(c.key), 7), 7) << c.key;
    }
    P<IValueStore> greek = again->getSubStore(fromUTF8(kGreek), kRead);
    ASSERT_TRUE(greek);
    P<IValueStore> inner = greek->getSubStore(String("deeper"), kRead);
    ASSERT_TRUE(inner);
    EXPECT_EQ(utf8(inner->getString(String("leaf"), String(u""))), kClef);
    EXPECT_TRUE(again->hasSubStore(String("emptyStore")));

    expectJqAccepts(file);
    std::string checks = "assert d[" + std::string("'") + "empty'] == ''\n"
                         "assert d['" + kKey + "'] == '" + kGreek + " " + kClef + "'\n"
                         "assert d['escapes'] == 'quote\" backslash\\\\ tab\\t line\\n bell\\x07 slash/'\n"
                         "assert d['intMax'] == 2147483647 and d['intMin'] == -2147483648\n"
                         "assert d['int64Max'] == 9223372036854775807 and d['int64Min'] == -9223372036854775808\n"
                         "assert d['beyondDoubles'] == 9007199254740993\n"
                         "assert d['yes'] is True and d['no'] is False\n"
                         "assert d['" + kGreek + "']['deeper']['leaf'] == '" + kClef + "'\n"
                         "assert d['emptyStore'] == {}\n";
    for (const DoubleCase& c : kDoubles) {
        checks += "v = d['" + std::string(c.key) + "']\n";
        checks += "assert type(v) is float and repr(v) == repr(" + std::string(c.python) + "), repr(v)\n";
    }
    expectPython(file, checks + "assert math.copysign(1, d['minusZero']) < 0\n");
}

TEST(CJsonValueStore, ReadsTextThatPythonWroteAsUtf8WithOrWithoutByteOrderMark) {
    const fs::path dir = kiln::test::makeTempDir();
    for (const char* name : {"plain.json", "marked.json"}) {
        const fs::path file = dir / name;
        const std::string encoding = std::string(name) == "marked.json" ? "utf-8-sig" : "utf-8";
        const auto result = kiln::test::runTool(
            {"python3", "-c",
             "import json, sys\n"
             "open(sys.argv[1], 'w', encoding=sys.argv[2]).write(json.dumps({sys.argv[3]: sys.argv[4], "
             "'n': 2.0, 'list': [[], [1, [2]], {'a': []}], 'nothing': None}, ensure_ascii=False))\n",
             file.string(), encoding, kKey, kGreek + kClef});
        ASSERT_TRUE(result.ok()) << result.err;

        P<CJsonValueStore> store = open(file);
        EXPECT_EQ(utf8(store->getString(fromUTF8(kKey), String(u""))), kGreek + kClef) << name;
        EXPECT_EQ(store->getDouble(String("n"), 0), 2.0) << name;
        // Lists and null have no getter, but survive a save untouched.
        EXPECT_TRUE(store->hasValue(String("list")));
        store->setInt(String("added"), 1);
        store->flush();
        expectJqAccepts(file);
        expectPython(file, "assert d['list'] == [[], [1, [2]], {'a': []}], d['list']\n"
                           "assert d['nothing'] is None and d['added'] == 1\n"
                           "assert d['" + kKey + "'] == '" + kGreek + kClef + "'\n");
    }
}

TEST(CJsonValueStore, TypedGettersAnswerOnlyForTheirOwnKindOfMember) {
    P<CJsonValueStore> store = loaded(R"({"big": 2147483647, "over": 2147483648, "under": -2147483649,
        "near": 2147483646, "minus": -5, "five": 5, "fiveAndHalf": 5.5, "fivePointZero": 5.0,
        "word": "true", "shout": "TRUE", "flag": true, "text": "x", "list": [1], "nothing": null,
        "sub": {"a": 1}})");
    struct IntCase {
        const char* key;
        int32_t expected;
        bool found;
    };
    for (const IntCase& c : {IntCase{"big", 2147483647, true}, IntCase{"near", 2147483646, true},
                             IntCase{"minus", -5, true}, IntCase{"over", 99, false}, IntCase{"under", 99, false},
                             IntCase{"fiveAndHalf", 99, false}, IntCase{"text", 99, false},
                             IntCase{"missing", 99, false}}) {
        bool found = !c.found;
        EXPECT_EQ(store->getInt(String(c.key), 99, &found), c.expected) << c.key;
        EXPECT_EQ(found, c.found) << c.key;
    }
    EXPECT_EQ(store->getInt64(String("over"), 0), 2147483648);
    EXPECT_EQ(store->getDouble(String("five"), -1.0), -1.0);
    EXPECT_EQ(store->getDouble(String("fiveAndHalf"), -1.0), 5.5);
    EXPECT_EQ(store->getDouble(String("fivePointZero"), -1.0), 5.0);
    EXPECT_EQ(utf8(store->getString(String("five"), String("default"))), "default");
    EXPECT_EQ(utf8(store->getString(String("list"), String("default"))), "default");
    EXPECT_TRUE(store->getBool(String("word"), false));
    EXPECT_FALSE(store->getBool(String("shout"), true));
    EXPECT_TRUE(store->getBool(String("flag"), false));
    EXPECT_TRUE(store->getBool(String("missing"), true));
    EXPECT_FALSE(store->getBool(String("five"), false));

    EXPECT_TRUE(store->hasValue(String("sub")));
    EXPECT_TRUE(store->hasValue(String("nothing")));
    EXPECT_TRUE(store->hasSubStore(String("sub")));
    EXPECT_FALSE(store->hasSubStore(String("five")));
    EXPECT_EQ(names(store->getSubStoreNames()), std::vector<std::string>{"sub"});
    const std::vector<std::string> all = names(store->getValueNames());
    EXPECT_EQ(all.size(), 15u);
    EXPECT_TRUE(std::is_sorted(all.begin(), all.end()));

    store->removeSubStore(String("sub"));
    store->removeValue(String("five"));
    EXPECT_FALSE(store->hasValue(String("sub")));
    EXPECT_FALSE(store->hasValue(String("five")));
    // A document whose top level is no object gives an empty store.
    EXPECT_TRUE(names(loaded("[1, 2]")->getValueNames()).empty());
}

TEST(CJsonValueStore, RefusesWhatItsAccessBitsDoNotAllowNamingTheFile) {
    const fs::path file = kiln::test::makeTempDir() / "locked.json";
    kiln::test::writeText(file, R"({"n": 1, "sub": {"a": 2}})");
    const std::string uriText = utf8(fileURI(file)->toString());

    P<CJsonValueStore> readOnly = open(file, kRead);
    const std::vector<std::function<void()>> writes = {
        [&] { readOnly->setString(String("k"), String("v")); },
        [&] { readOnly->setInt(String("k"), 1); },
        [&] { readOnly->setInt64(String("k"), 1); },
        [&] { readOnly->setBool(String("k"), true); },
        [&] { readOnly->setDouble(String("k"), 1.5); },
        [&] { readOnly->storeBinary(String("k"), "x", 1); },
        [&] { readOnly->removeValue(String("n")); },
        [&] { readOnly->removeSubStore(String("sub")); },
        [&] { readOnly->getSubStore(String("missing"), kReadWrite); },
        [&] { readOnly->flush(); },
    };
    for (const auto& write : writes) {
        try {
            write();
            ADD_FAILURE() << "no error";
        } catch (const CFileAccessDeniedError& error) {
            EXPECT_STREQ(error.what(), "No write access");
            EXPECT_EQ(utf8(error.getDescription()), "FileAccessDeniedError");
            ASSERT_TRUE(error.getURI());
            EXPECT_EQ(utf8(error.getURI()->toString()), uriText);
        }
    }
    EXPECT_EQ(readOnly->getInt(String("n"), 0), 1);
    EXPECT_FALSE(readOnly->getSubStore(String("missing"), kRead));
    EXPECT_NE(messageOf<CFileAccessDeniedError>([&] { readOnly->getSubStore(String("sub"), kWrite); })
                  .find("No read access"),
              std::string::npos);
    EXPECT_NE(messageOf<CMethodNotImplementedError>([&] { readOnly->loadBinary(String("n"), nullptr); })
                  .find("CJsonValueStore::loadBinary"),
              std::string::npos);

    // Writing alone neither reads values out nor forgets those of the file that it was not given.
    P<CJsonValueStore> writeOnly = open(file, kWrite);
    for (const auto& read : std::vector<std::function<void()>>{
             [&] { writeOnly->getInt(String("n"), 0); }, [&] { writeOnly->getInt64(String("n"), 0); },
             [&] { writeOnly->getBool(String("n"), false); }, [&] { writeOnly->getDouble(String("n"), 0); }}) {
        EXPECT_NE(messageOf<CFileAccessDeniedError>(read).find("No read access"), std::string::npos);
    }
    writeOnly->setInt(String("m"), 3);
    EXPECT_EQ(messageOf<CException>([&] { writeOnly->storeBinary(String("k"), "x", 1); }), "Not implemented");
    writeOnly->flush();
    expectPython(file, "assert d == {'n': 1, 'm': 3, 'sub': {'a': 2}}, d\n");
}

TEST(CJsonValueStore, ChangesReachTheFileOnlyThroughFlushOfAStoreWithURI) {
    const fs::path dir = kiln::test::makeTempDir();
    const fs::path file = dir / "later.json";
    P<CJsonValueStore> store = open(file);
    P<IValueStore> sub = store->getSubStore(String("sub"), kReadWrite);
    sub->setInt(String("a"), 1);
    sub->flush();
    EXPECT_FALSE(fs::exists(file));
    store->flush();
    expectPython(file, "assert d == {'sub': {'a': 1}}, d\n");

    // A store loaded from a stream has left its file behind.
    const std::string before = kiln::test::readText(file);
    const std::string json = R"({"other": true})";
    P<CMemoryIOStream> stream =
        create<CMemoryIOStream>(create<CMemoryBlock>(static_cast<int32_t>(json.size()), json.data()));
    store->load(*stream);
    store->setInt(String("b"), 2);
    store->flush();
    EXPECT_EQ(kiln::test::readText(file), before);
    EXPECT_EQ(std::vector<fs::path>(fs::directory_iterator(dir), fs::directory_iterator()),
              std::vector<fs::path>{file});

    P<CJsonValueStore> homeless = open(dir / "missing" / "folder.json");
    homeless->setInt(String("c"), 3);
    EXPECT_THROW(homeless->flush(), CFileNotFoundError);
}

TEST(CJsonValueStore, SaveThroughALinkReplacesTheFileItPointsTo) {
    const fs::path dir = kiln::test::makeTempDir();
    fs::create_directories(dir / "real");
    kiln::test::writeText(dir / "real" / "settings.json", R"({"a": 1})");
    fs::create_symlink("real/settings.json", dir / "link.json");
    P<CJsonValueStore> store = open(dir / "link.json");
    EXPECT_EQ(store->getInt(String("a"), 0), 1);
    store->setInt(String("b"), 2);
    store->flush();
    EXPECT_TRUE(fs::is_symlink(dir / "link.json"));
    expectPython(dir / "real" / "settings.json", "assert d == {'a': 1, 'b': 2}, d\n");
}

TEST(CJsonValueStore, BadFileRaisesTheParserErrorNamingItAndKeepsWhatTheStoreHeld) {
    const fs::path file = kiln::test::makeTempDir() / "broken.json";
    kiln::test::writeText(file, R"({"a": 1})");
    P<CJsonValueStore> store = open(file);
    for (const char* broken : {R"({"a": 1, "b": )", R"({"a": tru})", "   "}) {
        kiln::test::writeText(file, broken);
        std::string message;
        try {
            store->reload();
            ADD_FAILURE() << "no error for " << broken;
        } catch (const CJsonParserError& error) {
            message = error.what();
        } catch (const CParseError& error) {
            message = error.what();
        }
        EXPECT_NE(message.find(file.string()), std::string::npos) << message;
        EXPECT_EQ(store->getInt(String("a"), 0), 1) << broken;
    }
    EXPECT_THROW(open(file), CParseError);
}

// A file system of a few kilobytes, mounted for one test.
class SmallTmpfs {
public:
    explicit SmallTmpfs(const fs::path& target) : target(target) {
        fs::create_directories(target);
        if (::mount("tmpfs", target.c_str(), "tmpfs", 0, "size=64k") == 0)
            mounted = true;
        else
            failure = std::strerror(errno);
    }
    ~SmallTmpfs() {
        if (mounted)
            ::umount2(target.c_str(), MNT_DETACH);
    }
    SmallTmpfs(const SmallTmpfs&) = delete;
    SmallTmpfs& operator=(const SmallTmpfs&) = delete;

    bool mounted = false;
    std::string failure;

private:
    fs::path target;
};

TEST(CJsonValueStore, SaveThatFillsTheDiskFailsAndLeavesTheOldFileWhole) {
    const fs::path dir = kiln::test::makeTempDir() / "small";
    SmallTmpfs disk(dir);
    if (!disk.mounted)
        GTEST_SKIP() << "a tmpfs cannot be mounted here (" << disk.failure << "), so no disk can be filled";
    const fs::path file = dir / "full.json";
    P<CJsonValueStore> store = open(file);
    store->setString(String("keep"), fromUTF8(kGreek));
    store->flush();
    ::chmod(file.c_str(), 0600);
    const std::string before = kiln::test::readText(file);

    store->setString(String("huge"), fromUTF8(std::string(200 * 1024, 'x')));
    EXPECT_THROW(store->flush(), CException);
    EXPECT_EQ(kiln::test::readText(file), before);
    // Nothing of the failed save is left behind.
    EXPECT_EQ(std::vector<fs::path>(fs::directory_iterator(dir), fs::directory_iterator()),
              std::vector<fs::path>{file});

    store->removeValue(String("huge"));
    store->setInt(String("small"), 1);
    store->flush();
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    expectPython(file, "assert d == {'keep': '" + kGreek + "', 'small': 1}, d\n");
}

TEST(CJsonValueStore, AssignToCopiesValuesAndSubStoresByKind) {
    P<CJsonValueStore> source = loaded(R"({"i": 5, "s": "t", "d": 2.0, "b": false, "l": [1], "z": null,
        "m": {"n": {"x": 1.5}}})");
    P<CJsonValueStore> target = create<CJsonValueStore>(create<CVariantMap>(), kReadWrite);
    source->assignTo(*target);
    EXPECT_EQ(target->getInt64(String("i"), 0), 5);
    EXPECT_EQ(utf8(target->getString(String("s"), String(u""))), "t");
    EXPECT_EQ(target->getDouble(String("d"), 0), 2.0);
    EXPECT_FALSE(target->getBool(String("b"), true));
    EXPECT_FALSE(target->hasValue(String("l")));
    EXPECT_FALSE(target->hasValue(String("z")));
    EXPECT_EQ(target->getSubStore(String("m"), kRead)->getSubStore(String("n"), kRead)->getDouble(String("x"), 0),
              1.5);
}

TEST(CJsonValueStoreFactory, ServesFileURIsWithTheJsonExtensionInAnyCase) {
    const fs::path dir = kiln::test::makeTempDir();
    CJsonValueStoreFactory factory;
    struct Case {
        std::string uri;
        bool served;
    };
    const std::string base = "file://" + dir.string() + "/";
    for (const Case& c : {Case{base + "a.json", true}, Case{base + "b.JSON", true}, Case{"FILE://" + dir.string() + "/c.Json", true},
                          Case{base + "d.xml", false}, Case{base + "e.json.bak", false},
                          Case{"http://example.org/f.json", false}, Case{"registry:HKEY_CURRENT_USER/x.json", false}}) {
        P<IValueStore> store = factory.createValueStore(*create<CURI>(fromUTF8(c.uri)), kRead);
        EXPECT_EQ(store != nullptr, c.served) << c.uri;
        if (store) {
            EXPECT_EQ(store->getAccess(), kRead);
        }
    }
}

TEST(CJsonParser, ParsesAFileThroughItsURIAsUtf8) {
    const fs::path file = kiln::test::makeTempDir() / "doc.json";
    kiln::test::writeText(file, "\xEF\xBB\xBF{\"" + kKey + "\": [\"" + kGreek + "\", 1.0]}");
    const P<IVariant> parsed = CJsonParser().parse(*fileURI(file));
    const CVariantMap* map = cast<CVariantMap>(parsed.get());
    ASSERT_TRUE(map);
    const P<IVariant> list = map->get(fromUTF8(kKey));
    const CVariantArray* array = cast<CVariantArray>(list.get());
    ASSERT_TRUE(array);
    EXPECT_EQ(utf8(array->get(0)->toText()), kGreek);
    // Without the option a whole number reads as an integer, with it as the double it was written as.
    EXPECT_TRUE(cast<CVariantInt64>(array->get(1).get()));
    const P<IVariant> byForm = CJsonParser(true).parse(String("[1.0, 1e-1, 3]"));
    const CVariantArray* numbers = cast<CVariantArray>(byForm.get());
    ASSERT_TRUE(numbers);
    EXPECT_TRUE(cast<CVariantDouble>(numbers->get(0).get()));
    EXPECT_TRUE(cast<CVariantDouble>(numbers->get(1).get()));
    EXPECT_TRUE(cast<CVariantInt64>(numbers->get(2).get()));
    EXPECT_THROW(CJsonParser().parse(*fileURI(file.parent_path() / "missing.json")), CException);
}

TEST(CJsonValueStore, SaveClearsItsOwnStaleTemporariesOnly) {
    const fs::path dir = kiln::test::makeTempDir();
    const fs::path stale = dir / ".settings.json.0badf00d.tmp";
    const fs::path fresh = dir / ".settings.json.12345678.tmp";
    const fs::path foreign = dir / ".settings.json.notours.tmp";
    for (const fs::path& file : {stale, fresh, foreign})
        kiln::test::writeText(file, "partial");
    const timespec hourAgo[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, stale.c_str(), hourAgo, 0), 0);
    ASSERT_EQ(::utimensat(AT_FDCWD, foreign.c_str(), hourAgo, 0), 0);
    P<CJsonValueStore> store = open(dir / "settings.json");
    store->setInt(String("a"), 1);
    store->flush();
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(fresh));
    EXPECT_TRUE(fs::exists(foreign));
}
