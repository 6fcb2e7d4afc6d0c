// A registry hive: the SQLite database that stands in for one hive of the Windows registry.
#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "zimra/CObject.h"
#include "zimra/P.h"
#include "zimra/String.h"
#include "zimra/posix/CRegistryValue.h"

struct sqlite3;

namespace zimra::posix {

class CRegistryKey;

// The predefined keys, numbered as Windows numbers their handles.
enum class RegistryBaseKey : uint32_t {
    ClassesRoot = 0x80000000u,
    CurrentUser = 0x80000001u,
    LocalMachine = 0x80000002u,
    Users = 0x80000003u,
};

// The current user's hive (HKEY_CURRENT_USER) is $XDG_CONFIG_HOME/kilnworks27/registry.sqlite; the
// machine's (HKEY_LOCAL_MACHINE) is kilnworks27/registry.sqlite in the first folder of
// $XDG_CONFIG_DIRS (/etc/xdg when unset) that has one, and this program only reads it.
//
// Database layout (user_version 1), kept readable for other tools:
//   keys(id INTEGER PRIMARY KEY AUTOINCREMENT, parent, name, fold): parent is NULL only for the
//     hive's root; name keeps the first spelling, fold is its lower-case form, unique per parent.
//   key_values(key, name, fold, type, data), unique per (key, fold), listed in the order they were
//     first set: SZ and EXPAND_SZ as UTF-8 TEXT, MULTI_SZ as TEXT holding a JSON array of strings,
//     DWORD and QWORD as INTEGER (a QWORD's 64 bits as a signed number), BINARY as BLOB.
// Ids are never reused, so a key deleted and made again is a new key: handles to the old one fail
// with kRegErrorKeyDeleted. Every change is one transaction; writers wait for each other (WAL journal,
// busy timeout), so processes writing at the same time lose nothing.
//
// Errors are CRegistryError with a Windows code: a database that is not a registry or has damaged
// values gives kRegErrorCorrupt and is never changed or replaced. One connection per hive object,
// used under its own lock, so a hive may be shared between threads.
class CRegistry : public CObject {
public:
    ~CRegistry() override;

    // With writable, the file and its folders are made when missing; without, a missing file is an
    // empty hive and every change is refused with kRegErrorAccessDenied. The name stands for the hive
    // in paths and messages (the file's path when empty).
    static P<CRegistry> open(const std::filesystem::path& file, bool writable,
                             const String& name = String(u""));

    static std::filesystem::path getCurrentUserFile();
    // The file found as described above, or the one the first folder would hold when none exists.
    static std::filesystem::path getLocalMachineFile();

    // The hive behind a predefined key: the user's, opened as asked; the machine's, read-only. The
    // classes root and the users' key have no hive here: they open as empty, read-only hives.
    static P<CRegistry> openBaseKey(RegistryBaseKey base, bool writable);
    // "HKEY_CURRENT_USER" ...
    static String getBaseKeyName(RegistryBaseKey base);

    P<CRegistryKey> getRootKey();

    const String& getName() const { return name; }
    const std::filesystem::path& getFile() const { return file; }
    bool isWritable() const { return writable; }

private:
    friend class CRegistryKey;

    struct Lookup {
        int64_t id;
        std::string path;  // the stored spellings, "\"-separated
    };

    CRegistry(const std::filesystem::path& file, bool writable, const String& name);
    void connect();
    void useWriteAheadLog();
    void prepareSchema();

    // The operations of CRegistryKey; keyPath names the key in messages.
    std::optional<Lookup> findKey(int64_t id, const std::string& keyPath, const std::string& path,
                                  bool create);
    std::vector<String> listSubKeys(int64_t id, const std::string& keyPath);
    std::vector<String> listValues(int64_t id, const std::string& keyPath);
    std::optional<CRegistryValue> readValue(int64_t id, const std::string& keyPath,
                                            const std::string& name);
    std::optional<uint32_t> readValueType(int64_t id, const std::string& keyPath,
                                          const std::string& name);
    void writeValue(int64_t id, const std::string& keyPath, const std::string& name,
                    const CRegistryValue& value);
    bool removeValue(int64_t id, const std::string& keyPath, const std::string& name);
    bool removeTree(int64_t id, const std::string& keyPath, const std::string& path);

    [[noreturn]] void fail(int32_t code, const std::string& detail) const;
    [[noreturn]] void failSql(int result, const std::string& doing) const;
    [[noreturn]] void failDamaged(const std::string& keyPath, const std::string& name,
                                  const std::string& why) const;
    void checkWritable(const std::string& keyPath) const;
    void checkAlive(int64_t id, const std::string& keyPath);
    // The names a one-column query over the key's rows gives, in its order.
    std::vector<String> listNames(int64_t id, const std::string& keyPath, const char* sql);
    std::string describe(const std::string& keyPath) const;

    std::filesystem::path file;
    String name;
    bool writable;
    sqlite3* db = nullptr;
    // 0 while the hive has no database (a missing file opened for reading).
    int64_t rootId = 0;
    std::mutex lock;

    class Statement;
    class Transaction;
};

}  // namespace zimra::posix
