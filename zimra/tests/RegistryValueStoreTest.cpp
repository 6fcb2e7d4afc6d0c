// The registry value store: round trips of every value kind, the registry forms the sqlite3 program
// reads, typed reads of other types, missing keys, removal and copying a key tree into another store.
#include <gtest/gtest.h>

#include <bit>
#include <cstdlib>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "ValueStoreStandIn.h"
#include "testsupport/RunTool.h"
#include "testsupport/TempHome.h"
#include "zimra/CFileNotFoundError.h"
#include "zimra/CMemoryBlock.h"
#include "zimra/CMemoryIOStream.h"
#include "zimra/CMethodNotImplementedError.h"
#include "zimra/CObject.h"
#include "zimra/Create.h"
#include "zimra/IString.h"
#include "zimra/StringConversion.h"
#include "zimra/posix/CRegistryError.h"
#include "zimra/posix/CRegistryValueStore.h"
#include "zimra/posix/CRegistryValueStoreFactory.h"
#include "zimra/CValueStoreManager.h"
#include "zimra/CError.h"
#include "zimra/IURI.h"

using namespace zimra;
using namespace zimra::posix;
namespace fs = std::filesystem;

namespace {

std::string utf8(const String& text) {
    return zimra::toUtf8Text(text);
}

std::vector<std::string> names(const P<IConstEnum>& items) {
    std::vector<std::string> out;
    while (items->hasMoreElements())
        out.push_back(utf8(String(dynamic_cast<const IString*>(items->nextConst().get()))));
    return out;
}

std::string sqlite(const std::string& sql) {
    const auto result =
        kiln::test::runTool({"sqlite3", "-batch", CRegistry::getCurrentUserFile().string(), sql});
    EXPECT_TRUE(result.ok()) << result.err;
    return result.out;
}

template <class Call>
int32_t errorCode(Call call) {
    try {
        call();
    } catch (const CRegistryError& error) {
        return error.getCode();
    }
    return 0;
}

P<CRegistryValueStore> userStore(const char16_t* path, int32_t mode = IValueStore::kRead | IValueStore::kWrite) {
    return create<CRegistryValueStore>(RegistryBaseKey::CurrentUser, String(path), mode);
}

const std::string kGreek = "\xCE\xBA\xCE\xB1\xCE\xBB\xCE\xB7\xCE\xBC\xCE\xAD\xCF\x81\xCE\xB1";

}  // namespace

TEST(RegistryValueStore, EveryValueKindComesBackEqualThroughAFreshStore) {
    const std::vector<double> doubles = {0.0,
                                         -0.0,
                                         3.141592653589793,
                                         -1e-300,
                                         std::numeric_limits<double>::max(),
                                         std::numeric_limits<double>::lowest(),
                                         std::numeric_limits<double>::denorm_min(),
                                         std::numeric_limits<double>::min(),
                                         std::numeric_limits<double>::infinity(),
                                         -std::numeric_limits<double>::infinity(),
                                         std::bit_cast<double>(0x7FF8DEADBEEF0001ull)};
    const uint8_t bytes[] = {0, 0xFF, 7, 0};
    {
        P<CRegistryValueStore> store = userStore(u"Software\\Kiln Works\\Settings");
        store->setString(fromUTF8(kGreek), fromUTF8(kGreek + " \xF0\x9F\x94\xA5 \"quoted\" \\ back"));
        store->setString(u"empty", u"");
        store->setInt(u"int min", std::numeric_limits<int32_t>::min());
        store->setInt(u"int max", std::numeric_limits<int32_t>::max());
        store->setInt64(u"int64 min", std::numeric_limits<int64_t>::min());
        store->setInt64(u"int64 max", std::numeric_limits<int64_t>::max());
        store->setBool(u"yes", true);
        store->setBool(u"no", false);
        for (size_t i = 0; i < doubles.size(); ++i)
            store->setDouble(fromUTF8("double " + std::to_string(i)), doubles[i]);
        store->storeBinary(u"bytes", *create<CMemoryBlock>(4, bytes));
        store->storeBinary(u"no bytes", nullptr, 0);
        P<IValueStore> nested = store->getSubStore(fromUTF8(kGreek + "\\Inner"), IValueStore::kWrite);
        ASSERT_TRUE(nested);
        nested->setInt(u"depth", 2);
        ASSERT_TRUE(store->getSubStore(u"Empty", IValueStore::kWrite));
    }

    P<CRegistryValueStore> store = userStore(u"SOFTWARE\\KILN WORKS\\SETTINGS", IValueStore::kRead);
    ASSERT_TRUE(store->getKey());
    bool found = false;
    EXPECT_EQ(utf8(store->getString(fromUTF8(kGreek), u"-", &found)), kGreek + " \xF0\x9F\x94\xA5 \"quoted\" \\ back");
    EXPECT_TRUE(found);
    EXPECT_EQ(utf8(store->getString(u"EMPTY", u"-", &found)), "");
    EXPECT_TRUE(found);
    EXPECT_EQ(store->getInt(u"int min", 0), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(store->getInt(u"int max", 0), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(store->getInt64(u"int64 min", 0), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(store->getInt64(u"int64 max", 0), std::numeric_limits<int64_t>::max());
    EXPECT_TRUE(store->getBool(u"yes", false));
    EXPECT_FALSE(store->getBool(u"no", true, &found));
    EXPECT_TRUE(found);
    for (size_t i = 0; i < doubles.size(); ++i) {
        const double read = store->getDouble(fromUTF8("double " + std::to_string(i)), 42.0, &found);
        EXPECT_TRUE(found);
        EXPECT_EQ(std::bit_cast<uint64_t>(read), std::bit_cast<uint64_t>(doubles[i])) << i;
    }
    const P<IMemoryBlock> block = store->loadBinary(u"bytes", nullptr, &found);
    ASSERT_TRUE(block);
    EXPECT_TRUE(found);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(block->getData()), 4),
              std::string(reinterpret_cast<const char*>(bytes), 4));
    const P<IMemoryBlock> none = store->loadBinary(u"no bytes", nullptr, &found);
    ASSERT_TRUE(none);
    EXPECT_EQ(none->getSize(), 0);
    EXPECT_TRUE(found);

    EXPECT_EQ(names(store->getSubStoreNames()), (std::vector<std::string>{"Empty", kGreek}));
    EXPECT_EQ(store->getSubStore(fromUTF8(kGreek), IValueStore::kRead)->getSubStore(u"inner", IValueStore::kRead)
                  ->getInt(u"depth", 0),
              2);
    P<IValueStore> empty = store->getSubStore(u"empty", IValueStore::kRead);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(names(empty->getValueNames()).empty());
    EXPECT_TRUE(names(empty->getSubStoreNames()).empty());
    EXPECT_EQ(names(store->getValueNames()).size(), 10u + doubles.size());
    EXPECT_TRUE(store->hasValue(u"Int Max"));
    EXPECT_FALSE(store->hasValue(u"Inner"));
    EXPECT_TRUE(store->hasSubStore(fromUTF8(kGreek + "\\inner")));
    EXPECT_FALSE(store->hasSubStore(u"int max"));
}

TEST(RegistryValueStore, ValuesTakeTheRegistryFormsTheSqlite3ProgramReads) {
    KILN_REQUIRE_TOOL("sqlite3");
    P<CRegistryValueStore> store = userStore(u"Software\\Forms");
    store->setString(u"text", fromUTF8(kGreek));
    store->setInt(u"int", -2);
    store->setBool(u"bool", true);
    store->setInt64(u"int64", -3);
    store->setDouble(u"double", 1.5);
    const uint8_t bytes[] = {1, 2, 3};
    store->storeBinary(u"bytes", bytes, 3);
    EXPECT_EQ(sqlite("SELECT name, type, typeof(data), hex(data) FROM key_values ORDER BY rowid"),
              "text|1|text|" + std::string("CEBACEB1CEBBCEB7CEBCCEADCF81CEB1") +
                  "\n"
                  "int|4|integer|34323934393637323934\n"  // 4294967294
                  "bool|4|integer|31\n"
                  "int64|11|integer|2D33\n"
                  "double|3|blob|000000000000F83F\n"
                  "bytes|3|blob|010203\n");
}

TEST(RegistryValueStore, TypedReadsFindOnlyTheirOwnTypeAndRefuseLargerValues) {
    P<CRegistryValueStore> store = userStore(u"Software\\Types");
    P<CRegistryKey> key = store->getKey();
    const uint8_t four[4] = {1, 0, 0, 0};
    const uint8_t sixteen[16] = {};
    key->setValue(u"qword", CRegistryValue::fromQWord(5));
    key->setValue(u"dword", CRegistryValue::fromDWord(7));
    key->setValue(u"binary4", CRegistryValue::fromBinary(four, 4));
    key->setValue(u"binary16", CRegistryValue::fromBinary(sixteen, 16));
    key->setValue(u"expand", CRegistryValue::fromString(u"$HOME", true));
    key->setValue(u"text", CRegistryValue::fromString(u"abc"));
    key->setValue(u"empty text", CRegistryValue::fromString(u""));
    key->setValue(u"list", CRegistryValue::fromStrings({u"a"}));

    struct Case {
        const char* what;
        std::function<int64_t(bool*)> read;
        int64_t expected;  // the default is -1
        bool found;
        int32_t error;  // 0, or the code raised
    };
    const std::vector<Case> cases = {
        {"int of dword", [&](bool* f) { return store->getInt(u"dword", -1, f); }, 7, true, 0},
        {"bool of dword 7", [&](bool* f) { return store->getBool(u"dword", false, f) ? 1 : 0; }, 1, true, 0},
        {"int of qword", [&](bool* f) { return store->getInt(u"qword", -1, f); }, 0, false, kRegErrorMoreData},
        {"int of binary 4", [&](bool* f) { return store->getInt(u"binary4", -1, f); }, -1, false, 0},
        {"int of text abc", [&](bool* f) { return store->getInt(u"text", -1, f); }, 0, false, kRegErrorMoreData},
        {"int of empty text", [&](bool* f) { return store->getInt(u"empty text", -1, f); }, -1, false, 0},
        {"int64 of dword", [&](bool* f) { return store->getInt64(u"dword", -1, f); }, -1, false, 0},
        {"int64 of binary 16", [&](bool* f) { return store->getInt64(u"binary16", -1, f); }, 0, false,
         kRegErrorMoreData},
        {"double of binary 4", [&](bool* f) { return static_cast<int64_t>(store->getDouble(u"binary4", -1, f)); },
         -1, false, 0},
        {"double of qword", [&](bool* f) { return static_cast<int64_t>(store->getDouble(u"qword", -1, f)); }, -1,
         false, 0},
        {"string of expand", [&](bool* f) { return store->getString(u"expand", u"x", f)->getLength() - 2; }, -1,
         false, 0},
        {"string of list", [&](bool* f) { return store->getString(u"list", u"x", f)->getLength() - 2; }, -1, false,
         0},
        {"string of dword", [&](bool* f) { return store->getString(u"dword", u"x", f)->getLength() - 2; }, -1,
         false, 0},
        {"string of empty text", [&](bool* f) { return store->getString(u"empty text", u"x", f)->getLength(); },
         0, true, 0},
        {"binary of text", [&](bool* f) { return store->loadBinary(u"text", nullptr, f) ? 1 : -1; }, -1, false,
         0},
        {"int of missing", [&](bool* f) { return store->getInt(u"missing", -1, f); }, -1, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool found = !c.found;
        int64_t result = 0;
        EXPECT_EQ(errorCode([&] { result = c.read(&found); }), c.error);
        if (c.error)
            continue;
        EXPECT_EQ(result, c.expected);
        EXPECT_EQ(found, c.found);
        EXPECT_EQ(c.read(nullptr), c.expected);
    }
}

TEST(RegistryValueStore, MissingKeyReadOnlyIsAnEmptyViewThatRefusesChanges) {
    P<CRegistryValueStore> store = create<CRegistryValueStore>(RegistryBaseKey::CurrentUser,
                                                               String(u"Software\\Missing\\Key"), IValueStore::kRead);
    EXPECT_FALSE(store->getKey());
    EXPECT_EQ(store->getAccess(), IValueStore::kRead);
    bool found = true;
    EXPECT_EQ(store->getInt(u"x", 9, &found), 9);
    EXPECT_FALSE(found);
    EXPECT_EQ(utf8(store->getString(u"x", u"dflt", &found)), "dflt");
    EXPECT_FALSE(found);
    EXPECT_FALSE(store->hasValue(u"x"));
    EXPECT_FALSE(store->hasSubStore(u""));
    EXPECT_TRUE(names(store->getValueNames()).empty());
    EXPECT_TRUE(names(store->getSubStoreNames()).empty());
    EXPECT_FALSE(store->getSubStore(u"x", IValueStore::kRead | IValueStore::kWrite));
    EXPECT_EQ(errorCode([&] { store->setInt(u"x", 1); }), kRegErrorAccessDenied);
    EXPECT_EQ(errorCode([&] { store->setString(u"x", u"y"); }), kRegErrorAccessDenied);
    EXPECT_THROW(store->removeValue(u"x"), CFileNotFoundError);
    EXPECT_THROW(store->removeSubStore(u"x"), CFileNotFoundError);
    EXPECT_FALSE(fs::exists(CRegistry::getCurrentUserFile()));

    // Mode 3 makes the key with its parents; the 64-bit view shows only in the mode.
    P<CRegistryValueStore> made = create<CRegistryValueStore>(
        RegistryBaseKey::CurrentUser, String(u"Software\\Missing\\Key"), IValueStore::kRead | IValueStore::kWrite, true);
    EXPECT_EQ(made->getAccess(), 3 | CRegistryValueStore::k64BitView);
    EXPECT_EQ(utf8(made->getKey()->getPath()), "HKEY_CURRENT_USER\\Software\\Missing\\Key");
    // The store made before stays empty: it does not notice the key made later.
    made->setInt(u"x", 1);
    EXPECT_FALSE(store->hasValue(u"x"));
}

TEST(RegistryValueStore, RemovingTakesWholeTreesAndMissingItemsRaise) {
    P<CRegistryValueStore> store = userStore(u"Software\\Remove");
    store->getSubStore(u"Tree\\Deep\\Deeper", IValueStore::kWrite)->setInt(u"x", 1);
    store->setInt(u"value", 1);
    store->removeSubStore(u"TREE");
    EXPECT_FALSE(store->hasSubStore(u"Tree"));
    store->removeValue(u"VALUE");
    EXPECT_FALSE(store->hasValue(u"value"));
    try {
        store->removeValue(u"value");
        ADD_FAILURE() << "removed a missing value";
    } catch (const CFileNotFoundError& error) {
        EXPECT_NE(std::string(error.what()).find("registry:HKEY_CURRENT_USER/Software/Remove/value"),
                  std::string::npos)
            << error.what();
    }
    EXPECT_THROW(store->removeSubStore(u"Tree"), CFileNotFoundError);
    P<CMemoryIOStream> stream = create<CMemoryIOStream>();
    EXPECT_THROW(store->load(*stream), CMethodNotImplementedError);
    try {
        store->store(*stream);
        ADD_FAILURE() << "stored a registry store";
    } catch (const CMethodNotImplementedError& error) {
        EXPECT_EQ(utf8(error.getMethodName()), "CRegistryValueStore::store");
    }
}

namespace {

// Records what assignTo hands a target, one line per call, with nested stores as paths.
class RecordingStore : public valuestoretest::ValueStoreStandIn {
public:
    RecordingStore(std::map<std::string, std::string>& log, std::string path) : log(log), path(std::move(path)) {}
    void setString(const String& key, const String& value) override { note(key, "string " + utf8(value)); }
    void setInt(const String& key, int32_t value) override { note(key, "int " + std::to_string(value)); }
    void setInt64(const String& key, int64_t value) override { note(key, "int64 " + std::to_string(value)); }
    void storeBinary(const String& key, const IMemoryBlock& block) override {
        note(key, "bytes " + std::to_string(block.getSize()));
    }
    P<IValueStore> getSubStore(const String& key, int32_t mode) override {
        note(key, "store mode " + std::to_string(mode));
        return create<RecordingStore>(log, path + utf8(key) + "/");
    }

private:
    void note(const String& key, const std::string& what) { log[path + utf8(key)] = what; }
    std::map<std::string, std::string>& log;
    std::string path;
};

}  // namespace

TEST(RegistryValueStore, AssignToCopiesTheKeyTreeIntoAnotherStore) {
    P<CRegistryValueStore> source = userStore(u"Software\\Source");
    P<CRegistryKey> key = source->getKey();
    source->setString(u"text", fromUTF8(kGreek));
    source->setInt(u"int", -5);
    source->setInt64(u"int64", 1ll << 40);
    source->setBool(u"bool", true);
    source->setDouble(u"double", 2.5);
    key->setValue(u"expand", CRegistryValue::fromString(u"$HOME/kiln", true));
    key->setValue(u"list", CRegistryValue::fromStrings({u"a", u"b"}));
    source->getSubStore(u"Child\\Grandchild", IValueStore::kWrite)->setString(u"deep", u"yes");
    source->getSubStore(u"Empty", IValueStore::kWrite);

    std::map<std::string, std::string> log;
    RecordingStore recorder(log, "");
    source->assignTo(recorder);
    const std::map<std::string, std::string> expected = {
        {"text", "string " + kGreek},
        {"int", "int -5"},
        {"int64", "int64 1099511627776"},
        {"bool", "int 1"},
        {"double", "bytes 8"},
        {"expand", "string $HOME/kiln"},
        {"Child", "store mode 2"},
        {"Child/Grandchild", "store mode 2"},
        {"Child/Grandchild/deep", "string yes"},
        {"Empty", "store mode 2"},
    };
    EXPECT_EQ(log, expected);

    // Into another registry store: the same tree, read back with the same values.
    P<CRegistryValueStore> target = userStore(u"Software\\Target");
    source->assignTo(*target);
    EXPECT_EQ(names(target->getValueNames()),
              (std::vector<std::string>{"text", "int", "int64", "bool", "double", "expand"}));
    EXPECT_EQ(target->getDouble(u"double", 0), 2.5);
    EXPECT_EQ(target->getInt64(u"int64", 0), 1ll << 40);
    EXPECT_EQ(utf8(target->getString(u"expand", u"")), "$HOME/kiln");
    EXPECT_EQ(names(target->getSubStoreNames()), (std::vector<std::string>{"Child", "Empty"}));
    EXPECT_EQ(utf8(target->getSubStore(u"Child\\Grandchild", IValueStore::kRead)->getString(u"deep", u"")), "yes");
}

namespace {

// A URI that is only its text, as every IURI gives it.
class TextURI : public CObject, public virtual IURI {
public:
    explicit TextURI(const std::string& text) : text(text) {}
    P<IURI> clone() const override { return create<TextURI>(text); }
    String toString() const override { return fromUTF8(text); }

private:
    std::string text;
};

}  // namespace

TEST(RegistryValueStoreFactory, OpensTheKeyARegistryURINames) {
    userStore(u"Software")->setInt(u"made", 1);
    // No machine hive: its folders point at an empty folder for this test.
    const char* saved = std::getenv("XDG_CONFIG_DIRS");
    const std::string savedDirs = saved ? saved : "";
    struct Restore {
        bool had;
        const std::string& value;
        ~Restore() {
            if (had)
                setenv("XDG_CONFIG_DIRS", value.c_str(), 1);
            else
                unsetenv("XDG_CONFIG_DIRS");
        }
    } restore{saved != nullptr, savedDirs};
    setenv("XDG_CONFIG_DIRS", kiln::test::makeTempDir("etc").c_str(), 1);
    struct Case {
        const char* uri;
        int32_t mode;
        const char* keyPath;  // null: the store has no key
    };
    const std::vector<Case> cases = {
        {"registry:HKEY_CURRENT_USER/Software/Microsoft/Internet%20Explorer/Main/FeatureControl", 3,
         "HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer\\Main\\FeatureControl"},
        {"REGISTRY:HKEY_CURRENT_USER", 1, "HKEY_CURRENT_USER"},
        {"registry:HKEY_CURRENT_USER/software/", 1, "HKEY_CURRENT_USER\\Software"},
        {"registry:HKEY_CURRENT_USER/Software/%CE%BA?query#fragment", 2, "HKEY_CURRENT_USER\\Software\\\xCE\xBA"},
        {"registry:HKEY_CURRENT_USER/a%00b/%zz", 2, "HKEY_CURRENT_USER\\a%00b\\%zz"},
        {"registry:HKEY_CURRENT_USER/Software/Missing", 1, nullptr},
        {"registry:HKEY_LOCAL_MACHINE/SYSTEM/CurrentControlSet/Control/Class/{4D36E972-E325-11CE-BFC1-08002BE10318}",
         1, nullptr},
    };
    CRegistryValueStoreFactory factory;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.uri);
        const P<IValueStore> store = factory.createValueStore(TextURI(c.uri), c.mode);
        ASSERT_TRUE(store);
        auto* registry = dynamic_cast<CRegistryValueStore*>(store.get());
        ASSERT_TRUE(registry);
        EXPECT_EQ(registry->getAccess(), c.mode);
        if (c.keyPath) {
            ASSERT_TRUE(registry->getKey());
            EXPECT_EQ(utf8(registry->getKey()->getPath()), c.keyPath);
        } else {
            EXPECT_FALSE(registry->getKey());
        }
    }

    EXPECT_FALSE(factory.createValueStore(TextURI("file:///home/user/settings.xml"), 3));
    EXPECT_FALSE(factory.createValueStore(TextURI("HKEY_CURRENT_USER/Software"), 3));
    try {
        factory.createValueStore(TextURI("registry:HKEY_NOWHERE/Software"), 1);
        ADD_FAILURE() << "opened an unknown base key";
    } catch (const CError& error) {
        EXPECT_EQ(std::string(error.what()), "Unknown registry base key: HKEY_NOWHERE");
    }
    EXPECT_EQ(parseRegistryBaseKey(u"HKEY_CLASSES_ROOT"), RegistryBaseKey::ClassesRoot);
    EXPECT_EQ(parseRegistryBaseKey(u"HKEY_USERS"), RegistryBaseKey::Users);
    EXPECT_THROW(parseRegistryBaseKey(u"hkey_current_user"), CError);

    // The value-store manager reaches it like any other factory.
    P<CValueStoreManager> manager = create<CValueStoreManager>();
    manager->addValueStoreFactory(create<CRegistryValueStoreFactory>().get());
    const P<IValueStore> store = manager->createValueStore(TextURI("registry:HKEY_CURRENT_USER/Software"), 1);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->getInt(u"made", 0), 1);
    EXPECT_FALSE(manager->createValueStore(TextURI("file:///tmp/x.json"), 1));
}

TEST(RegistryValueStore, TextOfNoneOrOneByteReadsAsNotFound) {
    KILN_REQUIRE_TOOL("sqlite3");
    userStore(u"Software\\Short")->setString(String("empty"), String(u""));
    sqlite("INSERT INTO key_values SELECT id, 'none', 'none', 1, NULL FROM keys WHERE name = 'Short';"
           "INSERT INTO key_values SELECT id, 'zero', 'zero', 1, x'' FROM keys WHERE name = 'Short';"
           "INSERT INTO key_values SELECT id, 'one', 'one', 2, x'41' FROM keys WHERE name = 'Short'");
    P<CRegistryValueStore> store = userStore(u"Software\\Short", IValueStore::kRead);
    for (const char* name : {"none", "zero", "one"}) {
        bool found = true;
        EXPECT_EQ(utf8(store->getString(String(name), String("default"), &found)), "default") << name;
        EXPECT_FALSE(found) << name;
    }
    // The empty text (a terminating zero and nothing else) is found.
    bool found = false;
    EXPECT_EQ(utf8(store->getString(String("empty"), String("default"), &found)), "");
    EXPECT_TRUE(found);
}
