// A registry hive over its SQLite database: opening, the schema, and every read and write of keys and values.
#include "zimra/posix/CRegistry.h"

#include <sqlite3.h>
#include <pwd.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <new>
#include <system_error>
#include <thread>
#include <utility>

#include "zimra/StringConversion.h"
#include "zimra/posix/CRegistryError.h"
#include "zimra/posix/CRegistryKey.h"

#include "CRegistryText.h"

namespace zimra::posix {

using registrytext::foldOf;
using registrytext::stringOf;
using registrytext::utf8Of;

namespace {

constexpr int kSchemaVersion = 1;
// Long enough for any other writer's transaction; a writer that holds the database longer is hung.
constexpr int kBusyTimeoutMs = 60000;
constexpr int64_t kMaxDWord = 0xFFFFFFFFll;

std::vector<std::string> splitPath(const std::string& path) {
    std::vector<std::string> names;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('\\', start);
        if (end == std::string::npos)
            end = path.size();
        if (end > start)
            names.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return names;
}

std::string joinPath(const std::string& base, const std::string& name) {
    return base.empty() ? name : base + "\\" + name;
}

// MULTI_SZ lists are stored as a JSON array of strings, which the sqlite3 program and SQLite's own
// JSON functions read.
std::string encodeJsonStrings(const std::vector<String>& texts) {
    static const char hex[] = "0123456789abcdef";
    std::string json = "[";
    for (size_t i = 0; i < texts.size(); ++i) {
        if (i)
            json += ',';
        json += '"';
        for (unsigned char c : utf8Of(texts[i])) {
            if (c == '"' || c == '\\') {
                json += '\\';
                json += static_cast<char>(c);
            } else if (c < 0x20) {
                json += "\\u00";
                json += hex[c >> 4];
                json += hex[c & 15];
            } else {
                json += static_cast<char>(c);
            }
        }
        json += '"';
    }
    json += ']';
    return json;
}

std::string inQuotes(const std::string& text) {
    return "'" + text + "'";
}

}  // namespace

// One prepared statement; finalised when it goes out of scope.
class CRegistry::Statement {
public:
    Statement(const CRegistry& hive, const char* sql) : hive(hive) {
        const int result = sqlite3_prepare_v2(hive.db, sql, -1, &statement, nullptr);
        if (result != SQLITE_OK)
            hive.failSql(result, "preparing a query");
    }
    ~Statement() { sqlite3_finalize(statement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bind(int index, int64_t value) {
        check(sqlite3_bind_int64(statement, index, value));
        return *this;
    }
    Statement& bind(int index, const std::string& text) {
        check(sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_TRANSIENT,
                                  SQLITE_UTF8));
        return *this;
    }
    Statement& bindBlob(int index, const std::vector<uint8_t>& bytes) {
        // A zero-length blob, not NULL, for an empty value.
        if (bytes.empty())
            check(sqlite3_bind_zeroblob(statement, index, 0));
        else
            check(sqlite3_bind_blob64(statement, index, bytes.data(), bytes.size(), SQLITE_TRANSIENT));
        return *this;
    }

    // True while there is a row.
    bool step() {
        const int result = sqlite3_step(statement);
        if (result == SQLITE_ROW)
            return true;
        if (result == SQLITE_DONE)
            return false;
        hive.failSql(result, "reading or writing the database");
    }

    int columnType(int column) { return sqlite3_column_type(statement, column); }
    int64_t columnInt(int column) { return sqlite3_column_int64(statement, column); }
    std::string columnText(int column) {
        const unsigned char* text = sqlite3_column_text(statement, column);
        const int size = sqlite3_column_bytes(statement, column);
        return text ? std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(size))
                    : std::string();
    }
    std::vector<uint8_t> columnBlob(int column) {
        const auto* data = static_cast<const uint8_t*>(sqlite3_column_blob(statement, column));
        const int size = sqlite3_column_bytes(statement, column);
        return data ? std::vector<uint8_t>(data, data + size) : std::vector<uint8_t>();
    }

private:
    void check(int result) {
        if (result != SQLITE_OK)
            hive.failSql(result, "preparing a query");
    }

    const CRegistry& hive;
    sqlite3_stmt* statement = nullptr;
};

// A transaction that is rolled back unless committed. Writers take the write lock at the start, so
// that two writers queue behind each other instead of failing halfway.
class CRegistry::Transaction {
public:
    Transaction(CRegistry& hive, bool write) : hive(hive) {
        execute(write ? "BEGIN IMMEDIATE" : "BEGIN");
        open = true;
    }
    ~Transaction() {
        if (open)
            sqlite3_exec(hive.db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit() {
        execute("COMMIT");
        open = false;
    }

private:
    void execute(const char* sql) {
        const int result = sqlite3_exec(hive.db, sql, nullptr, nullptr, nullptr);
        if (result != SQLITE_OK)
            hive.failSql(result, sql[0] == 'C' ? "committing a change" : "starting a transaction");
    }

    CRegistry& hive;
    bool open = false;
};

CRegistry::CRegistry(const std::filesystem::path& file, bool writable, const String& name)
    : file(file), name(name->isEmpty() ? stringOf(file.string()) : name), writable(writable) {}

CRegistry::~CRegistry() {
    sqlite3_close_v2(db);
}

P<CRegistry> CRegistry::open(const std::filesystem::path& file, bool writable, const String& name) {
    P<CRegistry> hive = P<CRegistry>::adopt(new CRegistry(file, writable, name));
    hive->connect();
    return hive;
}

void CRegistry::connect() {
    int result = SQLITE_OK;
    if (writable) {
        std::error_code error;
        std::filesystem::create_directories(file.parent_path(), error);
        if (error)
            fail(kRegErrorIOFailed, "(cannot make the folder of " + inQuotes(file.string()) + ": " +
                                        error.message() + ")");
        result = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    } else {
        std::error_code error;
        if (!std::filesystem::exists(file, error))
            return;
        // Read-write where the file allows it, so that this connection tidies up the journal files
        // when it closes; nothing is written through it.
        result = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
        if (result != SQLITE_OK) {
            sqlite3_close_v2(db);
            db = nullptr;
            result = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        }
    }
    if (result != SQLITE_OK) {
        if (!db)
            throw std::bad_alloc();
        failSql(result, "opening the database");
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    if (writable)
        useWriteAheadLog();
    prepareSchema();
}

void CRegistry::useWriteAheadLog() {
    // Readers go on while another process writes. Where the file system cannot share the WAL index the
    // database keeps its rollback journal, which is as safe, only slower. Switching needs the database to
    // itself and SQLite does not wait for that through the busy handler, so several processes opening a
    // new database at once take turns here for as long as a busy writer may take.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyTimeoutMs);
    for (int attempt = 0;; ++attempt) {
        int result;
        {
            Statement statement(*this, "PRAGMA journal_mode");
            result = statement.step() && statement.columnText(0) == "wal" ? SQLITE_DONE : SQLITE_OK;
        }
        if (result == SQLITE_DONE)
            return;
        result = sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        if (result == SQLITE_OK)
            return;
        if ((result & 0xFF) != SQLITE_BUSY && (result & 0xFF) != SQLITE_LOCKED)
            failSql(result, "opening the database");
        if (std::chrono::steady_clock::now() >= giveUp)
            failSql(result, "opening the database");
        std::this_thread::sleep_for(std::chrono::milliseconds(5 + (attempt * 7 + ::getpid()) % 20));
    }
}

void CRegistry::prepareSchema() {
    Transaction transaction(*this, writable);
    int64_t version = 0;
    {
        Statement statement(*this, "PRAGMA user_version");
        if (statement.step())
            version = statement.columnInt(0);
    }
    int64_t ours = 0, all = 0;
    {
        Statement statement(*this,
                            "SELECT count(*), coalesce(sum(name IN ('keys', 'key_values')), 0) "
                            "FROM sqlite_master WHERE type = 'table'");
        if (statement.step()) {
            all = statement.columnInt(0);
            ours = statement.columnInt(1);
        }
    }
    if (version == 0 && all == 0) {
        // A new, empty database (an empty file too, or one whose first writer has not finished): made a
        // hive when it may be written, else read as an empty one, like a missing file.
        if (!writable) {
            transaction.commit();
            sqlite3_close_v2(db);
            db = nullptr;
            return;
        }
        static const char* const schema[] = {
            "CREATE TABLE keys(id INTEGER PRIMARY KEY AUTOINCREMENT, parent INTEGER, "
            "name TEXT NOT NULL, fold TEXT NOT NULL)",
            "CREATE UNIQUE INDEX keys_by_name ON keys(parent, fold)",
            "CREATE TABLE key_values(key INTEGER NOT NULL, name TEXT NOT NULL, fold TEXT NOT NULL, "
            "type INTEGER NOT NULL, data, PRIMARY KEY(key, fold))",
            "INSERT INTO keys(parent, name, fold) VALUES(NULL, '', '')",
            "PRAGMA user_version = 1",
        };
        for (const char* sql : schema) {
            Statement statement(*this, sql);
            statement.step();
        }
    } else if (version > kSchemaVersion) {
        fail(kRegErrorCorrupt, "(" + inQuotes(file.string()) +
                                   " was written by a newer version of the program: database version " +
                                   std::to_string(version) + ")");
    } else if (version != kSchemaVersion || ours != 2) {
        fail(kRegErrorCorrupt, "(" + inQuotes(file.string()) + " is not a registry database)");
    }
    {
        Statement statement(*this, "SELECT id FROM keys WHERE parent IS NULL");
        if (!statement.step())
            fail(kRegErrorCorrupt, "(the root key is missing from " + inQuotes(file.string()) + ")");
        rootId = statement.columnInt(0);
        if (statement.step())
            fail(kRegErrorCorrupt, "(" + inQuotes(file.string()) + " has more than one root key)");
    }
    transaction.commit();
}

std::filesystem::path CRegistry::getCurrentUserFile() {
    std::filesystem::path base;
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && config[0] == '/') {
        base = config;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || home[0] != '/') {
            const passwd* entry = getpwuid(getuid());
            home = entry ? entry->pw_dir : nullptr;
        }
        if (!home || home[0] != '/')
            throw CRegistryError(kRegErrorNotFound,
                                 String(u"(the current user's home folder is unknown: HOME is not set)"));
        base = std::filesystem::path(home) / ".config";
    }
    return base / "kilnworks27" / "registry.sqlite";
}

std::filesystem::path CRegistry::getLocalMachineFile() {
    const char* dirs = std::getenv("XDG_CONFIG_DIRS");
    std::string list = dirs && dirs[0] ? dirs : "/etc/xdg";
    std::filesystem::path first;
    size_t start = 0;
    while (start <= list.size()) {
        size_t end = list.find(':', start);
        if (end == std::string::npos)
            end = list.size();
        const std::string folder = list.substr(start, end - start);
        start = end + 1;
        // Relative entries are not part of the search path.
        if (folder.empty() || folder[0] != '/')
            continue;
        const std::filesystem::path candidate =
            std::filesystem::path(folder) / "kilnworks27" / "registry.sqlite";
        std::error_code error;
        if (std::filesystem::exists(candidate, error))
            return candidate;
        if (first.empty())
            first = candidate;
    }
    return first.empty() ? std::filesystem::path("/etc/xdg/kilnworks27/registry.sqlite") : first;
}

String CRegistry::getBaseKeyName(RegistryBaseKey base) {
    switch (base) {
    case RegistryBaseKey::ClassesRoot:
        return String(u"HKEY_CLASSES_ROOT");
    case RegistryBaseKey::CurrentUser:
        return String(u"HKEY_CURRENT_USER");
    case RegistryBaseKey::LocalMachine:
        return String(u"HKEY_LOCAL_MACHINE");
    case RegistryBaseKey::Users:
        return String(u"HKEY_USERS");
    }
    return stringOf("HKEY_" + std::to_string(static_cast<uint32_t>(base)));
}

P<CRegistry> CRegistry::openBaseKey(RegistryBaseKey base, bool writable) {
    const String name = getBaseKeyName(base);
    switch (base) {
    case RegistryBaseKey::CurrentUser:
        return open(getCurrentUserFile(), writable, name);
    case RegistryBaseKey::LocalMachine:
        return open(getLocalMachineFile(), false, name);
    default:
        // No file: opened for reading, a path that is never there gives the empty hive.
        return P<CRegistry>::adopt(new CRegistry(std::filesystem::path(), false, name));
    }
}

P<CRegistryKey> CRegistry::getRootKey() {
    return P<CRegistryKey>::adopt(new CRegistryKey(P<CRegistry>(this), rootId, std::string()));
}

std::string CRegistry::describe(const std::string& keyPath) const {
    std::string text = utf8Of(name);
    if (!keyPath.empty())
        text += "\\" + keyPath;
    return inQuotes(text);
}

void CRegistry::fail(int32_t code, const std::string& detail) const {
    throw CRegistryError(code, stringOf(detail));
}

void CRegistry::failSql(int result, const std::string& doing) const {
    int32_t code = kRegErrorIOFailed;
    switch (result & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_FORMAT:
    case SQLITE_SCHEMA:
    case SQLITE_MISMATCH:
    case SQLITE_CONSTRAINT:
        code = kRegErrorCorrupt;
        break;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        code = kRegErrorAccessDenied;
        break;
    case SQLITE_NOMEM:
        code = kRegErrorOutOfMemory;
        break;
    default:
        break;
    }
    const char* message = db ? sqlite3_errmsg(db) : sqlite3_errstr(result);
    fail(code, "(" + doing + " in " + inQuotes(file.string()) + ": " + message + ")");
}

void CRegistry::checkWritable(const std::string& keyPath) const {
    if (!writable)
        fail(kRegErrorAccessDenied, "(the registry key " + describe(keyPath) + " is read-only)");
}

void CRegistry::checkAlive(int64_t id, const std::string& keyPath) {
    Statement statement(*this, "SELECT 1 FROM keys WHERE id = ?1");
    statement.bind(1, id);
    if (!statement.step())
        fail(kRegErrorKeyDeleted, "(the registry key " + describe(keyPath) + " was deleted)");
}

std::optional<CRegistry::Lookup> CRegistry::findKey(int64_t id, const std::string& keyPath,
                                                   const std::string& path, bool create) {
    std::lock_guard guard(lock);
    if (create)
        checkWritable(keyPath);
    if (!db)
        return std::nullopt;
    Transaction transaction(*this, create);
    checkAlive(id, keyPath);
    Lookup found{id, keyPath};
    for (const std::string& segment : splitPath(path)) {
        const std::string fold = foldOf(segment);
        Statement select(*this, "SELECT id, name FROM keys WHERE parent = ?1 AND fold = ?2");
        select.bind(1, found.id).bind(2, fold);
        if (select.step()) {
            found.id = select.columnInt(0);
            found.path = joinPath(found.path, select.columnText(1));
            continue;
        }
        if (!create)
            return std::nullopt;
        Statement insert(*this, "INSERT INTO keys(parent, name, fold) VALUES(?1, ?2, ?3)");
        insert.bind(1, found.id).bind(2, segment).bind(3, fold);
        insert.step();
        found.id = sqlite3_last_insert_rowid(db);
        found.path = joinPath(found.path, segment);
    }
    transaction.commit();
    return found;
}

std::vector<String> CRegistry::listNames(int64_t id, const std::string& keyPath, const char* sql) {
    std::lock_guard guard(lock);
    std::vector<String> names;
    if (!db)
        return names;
    Transaction transaction(*this, false);
    checkAlive(id, keyPath);
    Statement statement(*this, sql);
    statement.bind(1, id);
    while (statement.step())
        names.push_back(stringOf(statement.columnText(0)));
    return names;
}

std::vector<String> CRegistry::listSubKeys(int64_t id, const std::string& keyPath) {
    return listNames(id, keyPath, "SELECT name FROM keys WHERE parent = ?1 ORDER BY fold, name");
}

std::vector<String> CRegistry::listValues(int64_t id, const std::string& keyPath) {
    return listNames(id, keyPath, "SELECT name FROM key_values WHERE key = ?1 ORDER BY rowid");
}

std::optional<uint32_t> CRegistry::readValueType(int64_t id, const std::string& keyPath,
                                                 const std::string& name) {
    std::lock_guard guard(lock);
    if (!db)
        return std::nullopt;
    Transaction transaction(*this, false);
    checkAlive(id, keyPath);
    Statement statement(*this, "SELECT type FROM key_values WHERE key = ?1 AND fold = ?2");
    statement.bind(1, id).bind(2, foldOf(name));
    if (!statement.step())
        return std::nullopt;
    const int64_t type = statement.columnInt(0);
    if (type < 0 || type > 0xFFFFFFFFll)
        failDamaged(keyPath, name, "its type " + std::to_string(type) + " is out of range");
    return static_cast<uint32_t>(type);
}

std::optional<CRegistryValue> CRegistry::readValue(int64_t id, const std::string& keyPath,
                                                   const std::string& name) {
    std::lock_guard guard(lock);
    if (!db)
        return std::nullopt;
    Transaction transaction(*this, false);
    checkAlive(id, keyPath);
    Statement statement(*this, "SELECT type, data FROM key_values WHERE key = ?1 AND fold = ?2");
    statement.bind(1, id).bind(2, foldOf(name));
    if (!statement.step())
        return std::nullopt;
    const int64_t type = statement.columnInt(0);
    const int storage = statement.columnType(1);
    const auto damaged = [&](const std::string& why) { failDamaged(keyPath, name, why); };
    switch (type) {
    case kRegSZ:
    case kRegExpandSZ:
        // Text of 0 or 1 bytes (no data, or not even the terminating zero of a UTF-16 text) is no text: the
        // value reads as not there, as Windows programs treat such a value.
        if (storage == SQLITE_NULL || (storage == SQLITE_BLOB && statement.columnBlob(1).size() < 2))
            return std::nullopt;
        if (storage != SQLITE_TEXT)
            damaged("a text value holds no text");
        return CRegistryValue::fromString(stringOf(statement.columnText(1)), type == kRegExpandSZ);
    case kRegMultiSZ: {
        if (storage != SQLITE_TEXT)
            damaged("a text list holds no text");
        // SQLite's own JSON reader takes the list apart; malformed JSON makes it fail.
        const std::string json = statement.columnText(1);
        std::vector<String> texts;
        bool wellFormed = true;
        try {
            Statement kind(*this, "SELECT json_valid(?1) AND json_type(?1) = 'array'");
            kind.bind(1, json);
            wellFormed = kind.step() && kind.columnInt(0) == 1;
            Statement items(*this, "SELECT type, value FROM json_each(?1) ORDER BY key");
            items.bind(1, json);
            while (wellFormed && items.step()) {
                wellFormed = items.columnText(0) == "text";
                texts.push_back(stringOf(items.columnText(1)));
            }
        } catch (const CRegistryError& error) {
            if (error.getCode() != kRegErrorCorrupt && error.getCode() != kRegErrorIOFailed)
                throw;
            wellFormed = false;
        }
        if (!wellFormed)
            damaged("a text list is not a JSON array of texts");
        return CRegistryValue::fromStrings(std::move(texts));
    }
    case kRegDWord: {
        const int64_t number = statement.columnInt(1);
        if (storage != SQLITE_INTEGER || number < 0 || number > kMaxDWord)
            damaged("a DWORD holds no 32-bit number");
        return CRegistryValue::fromDWord(static_cast<uint32_t>(number));
    }
    case kRegQWord:
        if (storage != SQLITE_INTEGER)
            damaged("a QWORD holds no number");
        return CRegistryValue::fromQWord(static_cast<uint64_t>(statement.columnInt(1)));
    case kRegBinary:
        if (storage != SQLITE_BLOB)
            damaged("a binary value holds no bytes");
        return CRegistryValue::fromBinary(statement.columnBlob(1));
    default:
        failDamaged(keyPath, name, "its type " + std::to_string(type) + " is not one this registry stores");
    }
}

void CRegistry::failDamaged(const std::string& keyPath, const std::string& name, const std::string& why) const {
    fail(kRegErrorCorrupt, "(the value " + inQuotes(name) + " of the registry key " + describe(keyPath) +
                               " is damaged: " + why + ")");
}

void CRegistry::writeValue(int64_t id, const std::string& keyPath, const std::string& name,
                           const CRegistryValue& value) {
    std::lock_guard guard(lock);
    checkWritable(keyPath);
    if (value.getType() == kRegNone)
        fail(kRegErrorInvalidParameter,
             "(a value without a type cannot be stored as " + inQuotes(name) + " in " + describe(keyPath) + ")");
    if (!db)
        fail(kRegErrorAccessDenied, "(the registry key " + describe(keyPath) + " has no database)");
    Transaction transaction(*this, true);
    checkAlive(id, keyPath);
    // The first spelling of the name and the value's place in the listing are kept on a change.
    Statement statement(*this,
                        "INSERT INTO key_values(key, name, fold, type, data) VALUES(?1, ?2, ?3, ?4, ?5) "
                        "ON CONFLICT(key, fold) DO UPDATE SET type = excluded.type, data = excluded.data");
    statement.bind(1, id).bind(2, name).bind(3, foldOf(name)).bind(4, static_cast<int64_t>(value.getType()));
    switch (value.getType()) {
    case kRegSZ:
    case kRegExpandSZ:
        statement.bind(5, utf8Of(value.getString()));
        break;
    case kRegMultiSZ:
        statement.bind(5, encodeJsonStrings(value.getStrings()));
        break;
    case kRegDWord:
    case kRegQWord:
        statement.bind(5, static_cast<int64_t>(value.getQWord()));
        break;
    default:
        statement.bindBlob(5, value.getBinary());
        break;
    }
    statement.step();
    transaction.commit();
}

bool CRegistry::removeValue(int64_t id, const std::string& keyPath, const std::string& name) {
    std::lock_guard guard(lock);
    checkWritable(keyPath);
    if (!db)
        return false;
    Transaction transaction(*this, true);
    checkAlive(id, keyPath);
    Statement statement(*this, "DELETE FROM key_values WHERE key = ?1 AND fold = ?2");
    statement.bind(1, id).bind(2, foldOf(name));
    statement.step();
    const bool removed = sqlite3_changes(db) > 0;
    transaction.commit();
    return removed;
}

bool CRegistry::removeTree(int64_t id, const std::string& keyPath, const std::string& path) {
    std::lock_guard guard(lock);
    checkWritable(keyPath);
    const std::vector<std::string> names = splitPath(path);
    if (names.empty())
        fail(kRegErrorInvalidParameter, "(no sub key of " + describe(keyPath) + " named to delete)");
    if (!db)
        return false;
    Transaction transaction(*this, true);
    checkAlive(id, keyPath);
    int64_t target = id;
    for (const std::string& segment : names) {
        Statement select(*this, "SELECT id FROM keys WHERE parent = ?1 AND fold = ?2");
        select.bind(1, target).bind(2, foldOf(segment));
        if (!select.step())
            return false;
        target = select.columnInt(0);
    }
    // Deep trees go in one statement each; no recursion limit applies to a recursive query.
    static const char* const removals[] = {
        "WITH RECURSIVE tree(id) AS (SELECT ?1 UNION ALL SELECT keys.id FROM keys JOIN tree "
        "ON keys.parent = tree.id) DELETE FROM key_values WHERE key IN tree",
        "WITH RECURSIVE tree(id) AS (SELECT ?1 UNION ALL SELECT keys.id FROM keys JOIN tree "
        "ON keys.parent = tree.id) DELETE FROM keys WHERE id IN tree",
    };
    for (const char* sql : removals) {
        Statement statement(*this, sql);
        statement.bind(1, target);
        statement.step();
    }
    transaction.commit();
    return true;
}

}  // namespace zimra::posix
