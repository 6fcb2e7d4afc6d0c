// The value store over a JSON settings file: values and nested sub-stores held in one variant map.
#pragma once

#include <cstdint>

#include "zimra/CObject.h"
#include "zimra/CVariantMap.h"
#include "zimra/IURI.h"
#include "zimra/IValueStore.h"
#include "zimra/P.h"
#include "zimra/String.h"

namespace zimra {

// The file is one JSON object: strings, integers (int and int64 alike), doubles and booleans are its
// members, a sub-store is a nested object. Arrays and null are kept but no typed getter returns them.
// Sub-stores work on the nested map itself, so their changes are changes of the top-level store; only the
// top-level store, made from a URI, has a file.
//
// Changes stay in memory until flush. flush prints the map indented with tabs, as UTF-8 without a
// byte-order mark, into a new file beside the old one, hands it to the disk and then renames it over the
// old one, so that a crash or a full disk in the middle of a save never leaves a cut-off settings file:
// either the old file or the new one is there. A double is written so that it reads back as the same
// double (a whole one as "2.0"), and reads back as a double, never as an integer.
//
// Access: the setters, the removals, flush and the binary operations need access bit kWrite; the typed
// getters other than getString need kRead. A missing bit raises CFileAccessDeniedError "No read access"
// or "No write access" naming the store's URI. reload without kRead does nothing; the file is read when
// the store is made whatever its bits, so that a store that may only write keeps the file's other values.
// Syntax errors of a file raise the parser's CParseError or CJsonParserError, naming the file; the store
// then keeps what it held before.
//
// One thread at a time per store, its sub-stores included.
class CJsonValueStore : public CObject, public virtual IValueStore {
public:
    // The store of a file: starts with the file's contents, or empty when there is no file yet.
    CJsonValueStore(const IURI& uri, int32_t access);
    // A store without file over the given map (which it shares, not copies).
    CJsonValueStore(const P<CVariantMap>& map, int32_t access);
    ~CJsonValueStore() override;
    CJsonValueStore(const CJsonValueStore&) = delete;
    CJsonValueStore& operator=(const CJsonValueStore&) = delete;

    // Replaces the contents by the JSON object of the stream (anything else gives an empty store) and
    // drops the URI: such a store is written only through store.
    void load(IInStream& in) override;
    // Writes the contents as UTF-8 JSON text and flushes the stream.
    void store(IOutStream& out) override;
    int32_t getAccess() override { return access; }

    void setString(const String& key, const String& value) override;
    void setInt(const String& key, int32_t value) override;
    void setInt64(const String& key, int64_t value) override;
    void setBool(const String& key, bool value) override;
    void setDouble(const String& key, double value) override;
    // Bytes have no form in this store: CException "Not implemented" (after the write check).
    void storeBinary(const String& key, const IMemoryBlock& block) override;
    void storeBinary(const String& key, const void* data, int32_t size) override;

    // A string member's text.
    String getString(const String& key, const String& defaultValue, bool* found = nullptr) override;
    // An integer member within the 32-bit range; any other member gives the default.
    int32_t getInt(const String& key, int32_t defaultValue, bool* found = nullptr) override;
    int64_t getInt64(const String& key, int64_t defaultValue, bool* found = nullptr) override;
    // A boolean member, or a string member (true exactly when it is "true").
    bool getBool(const String& key, bool defaultValue, bool* found = nullptr) override;
    // A floating-point member; an integer member gives the default.
    double getDouble(const String& key, double defaultValue, bool* found = nullptr) override;
    // CMethodNotImplementedError "CJsonValueStore::loadBinary" (after the read check).
    P<IMemoryBlock> loadBinary(const String& key, const P<IMemoryBlock>& defaultValue,
                               bool* found = nullptr) override;

    // An existing sub-store needs kRead in mode; a missing one is made when mode has kWrite (which this
    // store then needs too), else the result is null. The sub-store's access is mode.
    P<IValueStore> getSubStore(const String& key, int32_t mode) override;
    // Members of every kind count, sub-stores included.
    bool hasValue(const String& key) override;
    bool hasSubStore(const String& key) override;
    // All keys, sub-stores included, in key order.
    P<IConstEnum> getValueNames() override;
    P<IConstEnum> getSubStoreNames() override;
    // Either removes a member of any kind.
    void removeValue(const String& key) override;
    void removeSubStore(const String& key) override;

    // Writes the file (a store without URI only makes the write check).
    void flush() override;
    // Reads the file again; without URI or without kRead nothing happens.
    void reload() override;
    // Copies integers (as int64), strings, doubles, booleans and sub-stores into the target; arrays and
    // null are passed over.
    void assignTo(IValueStore& target) override;

private:
    void checkRead() const;
    void checkWrite() const;
    [[noreturn]] void deny(const char* message) const;
    // Replaces the file with the printed map, through a new file renamed over it where the file is local.
    void save();
    // Replaces the map by the file's object; no file gives an empty map, a bad one leaves the map as it was.
    void readFile();
    void writeTo(const IURI& target);

    bool pretty = true;
    int32_t access;
    P<IURI> uri;
    P<CVariantMap> map;
};

}  // namespace zimra
