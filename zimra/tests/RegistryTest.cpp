// The registry's SQLite hives: typed values as the sqlite3 program reads them, names without case,
// deleted trees, read-only and damaged databases, and processes writing at the same time.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "testsupport/RunTool.h"
#include "testsupport/TempHome.h"
#include "zimra/StringConversion.h"
#include "zimra/posix/CRegistry.h"
#include "zimra/posix/CRegistryError.h"
#include "zimra/posix/CRegistryKey.h"

extern char** environ;

using namespace zimra;
using namespace zimra::posix;
namespace fs = std::filesystem;

namespace {

std::string utf8(const String& text) {
    return zimra::toUtf8Text(text);
}

std::string hex(const std::string& bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

// The sqlite3 program's answer, rows on lines, columns separated by "|".
std::string sqlite(const fs::path& db, const std::string& sql) {
    const auto result = kiln::test::runTool({"sqlite3", "-batch", db.string(), sql});
    EXPECT_TRUE(result.ok()) << result.err;
    return result.out;
}

std::string fileBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> utf8s(const std::vector<String>& names) {
    std::vector<std::string> out;
    for (const String& name : names)
        out.push_back(utf8(name));
    return out;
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

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name(name) {
        if (const char* old = std::getenv(name))
            saved = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (saved)
            setenv(name, saved->c_str(), 1);
        else
            unsetenv(name);
    }

private:
    const char* name;
    std::optional<std::string> saved;
};

P<CRegistryKey> userRoot() {
    return CRegistry::openBaseKey(RegistryBaseKey::CurrentUser, true)->getRootKey();
}

}  // namespace

TEST(Registry, UserHiveLivesInTheConfigFolder) {
    const fs::path expected =
        kiln::test::currentHome().home() / ".config" / "kilnworks27" / "registry.sqlite";
    EXPECT_EQ(CRegistry::getCurrentUserFile(), expected);
    // Reading a hive that does not exist yet leaves no file behind.
    P<CRegistry> reading = CRegistry::openBaseKey(RegistryBaseKey::CurrentUser, false);
    EXPECT_FALSE(reading->getRootKey()->openKey(u"Software"));
    EXPECT_TRUE(reading->getRootKey()->getSubKeyNames().empty());
    EXPECT_FALSE(fs::exists(expected));
    userRoot()->createKey(u"Software");
    EXPECT_TRUE(fs::exists(expected));
}

TEST(Registry, EveryTypeComesBackAndReadsAsExpectedInSqlite3) {
    KILN_REQUIRE_TOOL("sqlite3");
    struct Case {
        const char* name;
        CRegistryValue value;
        std::string sqlite;  // type|typeof|hex(data)
    };
    const std::string greek = "\xCE\xBA\xCE\xB1\xCE\xBB\xCE\xB7\xCE\xBC\xCE\xAD\xCF\x81\xCE\xB1 \xF0\x9F\x94\xA5";
    const uint8_t bytes[] = {0, 1, 0xFF, 0x80, 0};
    const std::vector<Case> cases = {
        {"text", CRegistryValue::fromString(fromUTF8(greek)), "1|text|" + hex(greek)},
        {"empty text", CRegistryValue::fromString(u""), "1|text|"},
        {"expandable", CRegistryValue::fromString(u"$HOME/x", true), "2|text|" + hex("$HOME/x")},
        {"list", CRegistryValue::fromStrings({u"a\"b", u"c\\d", fromUTF8("\x01" + greek), u""}),
         "7|text|" + hex("[\"a\\\"b\",\"c\\\\d\",\"\\u0001" + greek + "\",\"\"]")},
        {"empty list", CRegistryValue::fromStrings({}), "7|text|" + hex("[]")},
        {"dword", CRegistryValue::fromDWord(0xFFFFFFFFu), "4|integer|" + hex("4294967295")},
        {"qword", CRegistryValue::fromQWord(0xFFFFFFFFFFFFFFFFull), "11|integer|" + hex("-1")},
        {"bytes", CRegistryValue::fromBinary(bytes, sizeof bytes), "3|blob|0001FF8000"},
        {"no bytes", CRegistryValue::fromBinary(nullptr, 0), "3|blob|"},
    };
    P<CRegistryKey> key = userRoot()->createKey(u"Software\\Kiln Works");
    for (const Case& c : cases)
        key->setValue(fromUTF8(c.name), c.value);
    const fs::path db = CRegistry::getCurrentUserFile();
    P<CRegistryKey> again = CRegistry::open(db, false)->getRootKey()->openKey(u"software\\kiln works");
    ASSERT_TRUE(again);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto read = again->getValue(fromUTF8(c.name));
        ASSERT_TRUE(read);
        EXPECT_TRUE(*read == c.value);
        EXPECT_EQ(again->getValueType(fromUTF8(c.name)), c.value.getType());
        EXPECT_EQ(sqlite(db, "SELECT type, typeof(data), hex(data) FROM key_values WHERE name = '" +
                                 std::string(c.name) + "'"),
                  c.sqlite + "\n");
    }
    // Sizes as the Windows registry gives them: UTF-16 with terminators.
    EXPECT_EQ(CRegistryValue::fromString(u"ab").getByteSize(), 6u);
    EXPECT_EQ(CRegistryValue::fromStrings({u"ab", u"c"}).getByteSize(), 12u);
    EXPECT_EQ(CRegistryValue::fromString(fromUTF8("\xF0\x9F\x94\xA5")).getByteSize(), 6u);
}

TEST(Registry, NamesIgnoreCaseAndKeepTheirFirstSpelling) {
    KILN_REQUIRE_TOOL("sqlite3");
    P<CRegistryKey> root = userRoot();
    P<CRegistryKey> key = root->createKey(fromUTF8("Software\\\xC3\x84rger"));
    P<CRegistryKey> same = root->createKey(fromUTF8("SOFTWARE\\\xC3\xA4RGER\\"));
    EXPECT_EQ(utf8(same->getPath()), "HKEY_CURRENT_USER\\Software\\\xC3\x84rger");
    key->setValue(u"Volume", CRegistryValue::fromDWord(1));
    same->setValue(u"VOLUME", CRegistryValue::fromDWord(2));
    same->setValue(fromUTF8("\xC3\x9C" "ber"), CRegistryValue::fromDWord(3));
    EXPECT_EQ(key->getValue(fromUTF8("\xC3\xBC" "BER"))->getDWord(), 3u);
    EXPECT_EQ(utf8s(key->getValueNames()), (std::vector<std::string>{"Volume", "\xC3\x9C" "ber"}));
    EXPECT_EQ(key->getValue(u"volume")->getDWord(), 2u);
    EXPECT_EQ(sqlite(CRegistry::getCurrentUserFile(), "SELECT count(*) FROM keys; SELECT name FROM key_values"),
              "3\nVolume\n\xC3\x9C" "ber\n");
    // Sub keys list by name without case; values in the order they were first set.
    for (const char* name : {"beta", "Alpha", "gamma", "ALPHA2"})
        key->createKey(fromUTF8(name));
    EXPECT_EQ(utf8s(key->getSubKeyNames()), (std::vector<std::string>{"Alpha", "ALPHA2", "beta", "gamma"}));
}

TEST(Registry, MissingKeysAndValuesAreNoErrors) {
    P<CRegistryKey> key = userRoot()->createKey(u"Software");
    EXPECT_FALSE(key->openKey(u"Nothing\\Here"));
    EXPECT_FALSE(key->getValue(u"nothing"));
    EXPECT_FALSE(key->getValueType(u"nothing"));
    EXPECT_FALSE(key->hasValue(u"nothing"));
    EXPECT_FALSE(key->deleteValue(u"nothing"));
    EXPECT_FALSE(key->deleteKeyTree(u"Nothing"));
    EXPECT_EQ(errorCode([&] { key->deleteKeyTree(u"\\"); }), kRegErrorInvalidParameter);
    EXPECT_EQ(errorCode([&] { key->setValue(u"x", CRegistryValue()); }), kRegErrorInvalidParameter);
}

TEST(Registry, DeletingATreeRemovesEverythingBelowAndInvalidatesItsHandles) {
    KILN_REQUIRE_TOOL("sqlite3");
    P<CRegistryKey> root = userRoot();
    P<CRegistryKey> keep = root->createKey(u"Software\\Keep");
    keep->setValue(u"v", CRegistryValue::fromDWord(7));
    // Deeper than SQLite's trigger and recursion limits.
    std::u16string deep = u"Software\\Gone";
    for (int i = 0; i < 1200; ++i)
        deep += u"\\k";
    P<CRegistryKey> leaf = root->createKey(String(deep.c_str()));
    leaf->setValue(u"v", CRegistryValue::fromString(u"x"));
    P<CRegistryKey> gone = root->openKey(u"software\\gone");
    gone->setValue(u"w", CRegistryValue::fromDWord(1));

    EXPECT_TRUE(root->deleteKeyTree(u"SOFTWARE\\GONE"));
    const fs::path db = CRegistry::getCurrentUserFile();
    EXPECT_EQ(sqlite(db, "SELECT count(*) FROM keys; SELECT name FROM key_values"), "3\nv\n");
    EXPECT_EQ(keep->getValue(u"v")->getDWord(), 7u);
    EXPECT_FALSE(root->openKey(u"Software\\Gone"));
    for (const std::function<void()>& call : std::vector<std::function<void()>>{
             [&] { gone->getValue(u"w"); }, [&] { gone->setValue(u"w", CRegistryValue::fromDWord(2)); },
             [&] { leaf->getValueNames(); }, [&] { gone->createKey(u"again"); }})
        EXPECT_EQ(errorCode(call), kRegErrorKeyDeleted);
    // A key made again under the old name is a new key; the old handle stays dead.
    root->createKey(u"Software\\Gone")->setValue(u"w", CRegistryValue::fromDWord(3));
    EXPECT_EQ(errorCode([&] { gone->getValue(u"w"); }), kRegErrorKeyDeleted);
}

TEST(Registry, MachineHiveIsReadOnlyAndMayBeAbsent) {
    const fs::path first = kiln::test::makeTempDir("etc-a");
    const fs::path second = kiln::test::makeTempDir("etc-b");
    ScopedEnv dirs("XDG_CONFIG_DIRS", first.string() + ":relative:" + second.string());
    EXPECT_EQ(CRegistry::getLocalMachineFile(), first / "kilnworks27" / "registry.sqlite");
    P<CRegistryKey> absent = CRegistry::openBaseKey(RegistryBaseKey::LocalMachine, true)->getRootKey();
    EXPECT_FALSE(absent->openKey(u"SOFTWARE"));
    EXPECT_EQ(errorCode([&] { absent->createKey(u"SOFTWARE"); }), kRegErrorAccessDenied);
    EXPECT_EQ(errorCode([&] { absent->setValue(u"x", CRegistryValue::fromDWord(1)); }), kRegErrorAccessDenied);
    EXPECT_FALSE(fs::exists(first / "kilnworks27"));

    // An administrator's hive in the second folder is found there and only read.
    const fs::path file = second / "kilnworks27" / "registry.sqlite";
    CRegistry::open(file, true)->getRootKey()->createKey(u"SOFTWARE\\Kiln")->setValue(
        u"Path", CRegistryValue::fromString(u"/opt/kiln"));
    const std::string before = fileBytes(file);
    P<CRegistryKey> machine = CRegistry::openBaseKey(RegistryBaseKey::LocalMachine, true)->getRootKey();
    P<CRegistryKey> kiln = machine->openKey(u"software\\kiln");
    ASSERT_TRUE(kiln);
    EXPECT_EQ(utf8(kiln->getPath()), "HKEY_LOCAL_MACHINE\\SOFTWARE\\Kiln");
    EXPECT_EQ(utf8(kiln->getValue(u"path")->getString()), "/opt/kiln");
    EXPECT_EQ(errorCode([&] { kiln->setValue(u"Path", CRegistryValue::fromDWord(1)); }), kRegErrorAccessDenied);
    EXPECT_EQ(errorCode([&] { kiln->deleteValue(u"Path"); }), kRegErrorAccessDenied);
    EXPECT_EQ(errorCode([&] { machine->deleteKeyTree(u"SOFTWARE"); }), kRegErrorAccessDenied);
    machine = nullptr;
    kiln = nullptr;
    EXPECT_EQ(fileBytes(file), before);

    // The classes root and the users' key have no hive here: empty and read-only.
    P<CRegistryKey> classes = CRegistry::openBaseKey(RegistryBaseKey::ClassesRoot, true)->getRootKey();
    EXPECT_TRUE(classes->getSubKeyNames().empty());
    EXPECT_EQ(errorCode([&] { classes->createKey(u".iso"); }), kRegErrorAccessDenied);
}

TEST(Registry, DamagedDatabasesGiveClearErrorsAndStayUntouched) {
    KILN_REQUIRE_TOOL("sqlite3");
    struct Case {
        const char* name;
        std::string sql;           // run by sqlite3 on a fresh hive, or "" for a file of text
        const char* value;         // the value read, or null when opening fails
        const char* messagePart;
    };
    const std::vector<Case> cases = {
        {"text file", "", nullptr, "registry.sqlite"},
        {"other database", "DROP TABLE key_values; CREATE TABLE notes(x)", nullptr, "is not a registry database"},
        {"newer version", "PRAGMA user_version = 2", nullptr, "newer version"},
        {"no root", "DELETE FROM keys", nullptr, "root key is missing"},
        {"dword text", "INSERT INTO key_values VALUES(1, 'v', 'v', 4, 'seven')", "v", "DWORD"},
        {"dword too big", "INSERT INTO key_values VALUES(1, 'v', 'v', 4, 4294967296)", "v", "DWORD"},
        {"text blob", "INSERT INTO key_values VALUES(1, 'v', 'v', 1, x'0000')", "v", "no text"},
        {"bytes number", "INSERT INTO key_values VALUES(1, 'v', 'v', 3, 5)", "v", "no bytes"},
        {"list not json", "INSERT INTO key_values VALUES(1, 'v', 'v', 7, '[\"a\"')", "v", "JSON array"},
        {"list of numbers", "INSERT INTO key_values VALUES(1, 'v', 'v', 7, '[1]')", "v", "JSON array"},
        {"list object", "INSERT INTO key_values VALUES(1, 'v', 'v', 7, '{\"a\":\"b\"}')", "v", "JSON array"},
        {"unknown type", "INSERT INTO key_values VALUES(1, 'v', 'v', 5, x'01020304')", "v", "type 5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = kiln::test::makeTempDir("hive") / "registry.sqlite";
        if (c.sql.empty()) {
            std::ofstream(file) << "[Software]\nthis is no database, and far longer than a header ...\n";
        } else {
            CRegistry::open(file, true);
            sqlite(file, c.sql);
        }
        const std::string before = fileBytes(file);
        for (bool writable : {false, true}) {
            try {
                P<CRegistryKey> root = CRegistry::open(file, writable)->getRootKey();
                ASSERT_TRUE(c.value) << "opened";
                EXPECT_TRUE(root->hasValue(fromUTF8(c.value)));
                root->getValue(fromUTF8(c.value));
                ADD_FAILURE() << "read a damaged value";
            } catch (const CRegistryError& error) {
                EXPECT_EQ(error.getCode(), kRegErrorCorrupt);
                EXPECT_NE(std::string(error.what()).find(c.messagePart), std::string::npos) << error.what();
            }
        }
        EXPECT_EQ(fileBytes(file), before);
    }
}

// The writer that the test below starts as a separate process: the test binary itself, run with
// this test alone and told through the environment what to write.
TEST(RegistryChild, WritesValuesForTheParent) {
    const char* db = std::getenv("KILN_REGISTRY_CHILD_DB");
    const char* tag = std::getenv("KILN_REGISTRY_CHILD_TAG");
    const char* gate = std::getenv("KILN_REGISTRY_CHILD_GATE");
    if (!db || !tag || !gate)
        GTEST_SKIP() << "run only as the writer process of Registry.ProcessesWritingAtOnceLoseNothing";
    const char* writes = std::getenv("KILN_REGISTRY_CHILD_WRITES");
    char go = 0;
    ASSERT_EQ(read(std::atoi(gate), &go, 1), 1);
    P<CRegistryKey> root = CRegistry::open(db, true)->getRootKey();
    for (int i = 0; i < (writes ? std::atoi(writes) : 150); ++i) {
        const std::string n = std::to_string(i);
        root->createKey(u"Shared")->setValue(fromUTF8(std::string(tag) + "-" + n), CRegistryValue::fromDWord(i));
        root->createKey(fromUTF8("Shared\\Sub" + std::to_string(i % 10)))
            ->setValue(fromUTF8(tag), CRegistryValue::fromString(fromUTF8(n)));
    }
}

namespace {

// Starts this test binary as the writer process RegistryChild.WritesValuesForTheParent; it waits for one
// byte on the gate before it opens the database.
pid_t startWriter(const fs::path& db, const std::string& tag, int gate, int writes) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        env.emplace_back(*e);
    env.push_back("KILN_REGISTRY_CHILD_DB=" + db.string());
    env.push_back("KILN_REGISTRY_CHILD_TAG=" + tag);
    env.push_back("KILN_REGISTRY_CHILD_GATE=" + std::to_string(gate));
    env.push_back("KILN_REGISTRY_CHILD_WRITES=" + std::to_string(writes));
    std::vector<std::string> args = {"/proc/self/exe", "--gtest_filter=RegistryChild.*"};
    std::vector<char*> argv, envp;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int error = posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return error == 0 ? pid : -1;
}

bool writerSucceeded(pid_t pid) {
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

TEST(Registry, ManyProcessesOpeningANewDatabaseAtOnceAllSucceed) {
    KILN_REQUIRE_TOOL("sqlite3");
    // Each round a fresh database that eight processes (and this one) open at the same moment.
    constexpr int kWriters = 8;
    for (int round = 0; round < 3; ++round) {
        const fs::path db = kiln::test::makeTempDir("new") / "registry.sqlite";
        int gate[2];
        ASSERT_EQ(pipe(gate), 0);
        std::vector<pid_t> children;
        for (int i = 0; i < kWriters; ++i) {
            children.push_back(startWriter(db, "writer" + std::to_string(i), gate[0], 1));
            ASSERT_GT(children.back(), 0);
        }
        close(gate[0]);
        ASSERT_EQ(write(gate[1], std::string(kWriters, 'g').data(), kWriters), kWriters);
        close(gate[1]);
        P<CRegistryKey> root = CRegistry::open(db, true)->getRootKey();
        root->createKey(u"Shared")->setValue(u"parent", CRegistryValue::fromDWord(1));
        for (pid_t pid : children)
            EXPECT_TRUE(writerSucceeded(pid)) << "a writer failed to open the new database in round " << round;
        EXPECT_EQ(sqlite(db, "PRAGMA journal_mode; SELECT count(*) FROM key_values"),
                  "wal\n" + std::to_string(2 * kWriters + 1) + "\n");
    }
}

TEST(Registry, OpeningWaitsForAWriterOfADatabaseStillInRollbackMode) {
    KILN_REQUIRE_TOOL("python3");
    // A hive whose journal is a rollback journal, as a file system without shared memory leaves it, and
    // another process in the middle of writing it for half a second when this one opens it for writing.
    const fs::path db = kiln::test::makeTempDir("rollback") / "registry.sqlite";
    CRegistry::open(db, true)->getRootKey()->setValue(u"before", CRegistryValue::fromDWord(1));
    EXPECT_EQ(sqlite(db, "PRAGMA journal_mode=DELETE"), "delete\n");
    const std::string script =
        "import sqlite3, sys, time\n"
        "c = sqlite3.connect(sys.argv[1], isolation_level=None)\n"
        "c.execute('BEGIN IMMEDIATE'); c.execute('UPDATE keys SET name = name')\n"
        "print('reading', flush=True); time.sleep(0.5); c.execute('COMMIT')\n";
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ready[1], 1);
    std::string python = kiln::test::findTool("python3").string(), code = "-c", path = db.string();
    char* argv[] = {python.data(), code.data(), const_cast<char*>(script.c_str()), path.data(), nullptr};
    pid_t reader = 0;
    ASSERT_EQ(posix_spawn(&reader, python.c_str(), &actions, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    close(ready[1]);
    char line[8] = {};
    ASSERT_EQ(read(ready[0], line, 7), 7);
    close(ready[0]);
    P<CRegistryKey> root = CRegistry::open(db, true)->getRootKey();
    root->setValue(u"after", CRegistryValue::fromDWord(2));
    int status = 0;
    ASSERT_EQ(waitpid(reader, &status, 0), reader);
    EXPECT_EQ(sqlite(db, "PRAGMA journal_mode; SELECT count(*) FROM key_values"), "wal\n2\n");
}

TEST(Registry, AnEmptyFileReadsAsAnEmptyHive) {
    const fs::path db = kiln::test::makeTempDir("empty") / "registry.sqlite";
    std::ofstream(db).close();
    P<CRegistryKey> root = CRegistry::open(db, false)->getRootKey();
    EXPECT_TRUE(root->getValueNames().empty());
    EXPECT_TRUE(root->getSubKeyNames().empty());
    EXPECT_FALSE(root->getValue(u"anything"));
    EXPECT_FALSE(root->openKey(u"Software"));
    EXPECT_EQ(fs::file_size(db), 0u);
    // Written, the same file becomes a hive.
    CRegistry::open(db, true)->getRootKey()->setValue(u"now", CRegistryValue::fromDWord(5));
    EXPECT_EQ(CRegistry::open(db, false)->getRootKey()->getValue(u"now")->getDWord(), 5u);
}

TEST(Registry, ProcessesWritingAtOnceLoseNothing) {
    KILN_REQUIRE_TOOL("sqlite3");
    const fs::path db = kiln::test::makeTempDir("shared") / "registry.sqlite";
    int gate[2];
    ASSERT_EQ(pipe(gate), 0);
    const std::vector<std::string> tags = {"first", "second", "third"};
    std::vector<pid_t> children;
    for (size_t i = 1; i < tags.size(); ++i) {
        children.push_back(startWriter(db, tags[i], gate[0], 150));
        ASSERT_GT(children.back(), 0);
    }
    close(gate[0]);
    // All writers start together: the children wait for their byte, this process writes at once.
    ASSERT_EQ(write(gate[1], "gg", 2), 2);
    close(gate[1]);
    P<CRegistryKey> root = CRegistry::open(db, true)->getRootKey();
    for (int i = 0; i < 150; ++i) {
        const std::string n = std::to_string(i);
        root->createKey(u"Shared")->setValue(fromUTF8(tags[0] + "-" + n), CRegistryValue::fromDWord(i));
        root->createKey(fromUTF8("Shared\\Sub" + std::to_string(i % 10)))
            ->setValue(fromUTF8(tags[0]), CRegistryValue::fromString(fromUTF8(n)));
    }
    for (pid_t pid : children)
        EXPECT_TRUE(writerSucceeded(pid)) << "writer process failed";
    EXPECT_EQ(sqlite(db, "SELECT count(*), sum(data) FROM key_values WHERE name LIKE '%-%'"),
              "450|33525\n");
    EXPECT_EQ(sqlite(db, "SELECT count(*) FROM keys; SELECT count(*) FROM key_values WHERE data = '149'"),
              "12\n3\n");
    P<CRegistryKey> shared = root->openKey(u"Shared");
    EXPECT_EQ(shared->getValueNames().size(), 450u);
    EXPECT_EQ(shared->getSubKeyNames().size(), 10u);
}
