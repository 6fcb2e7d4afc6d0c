// The value store over one key of the registry: values are registry values, sub-stores are sub keys.
#pragma once

#include <cstdint>
#include <optional>

#include "zimra/CObject.h"
#include "zimra/IValueStore.h"
#include "zimra/P.h"
#include "zimra/String.h"
#include "zimra/posix/CRegistry.h"
#include "zimra/posix/CRegistryKey.h"
#include "zimra/posix/CRegistryValue.h"

namespace zimra::posix {

// Nothing is kept in memory: every read and write goes to the registry at once, so two stores on one
// key see each other's writes. A store opened for reading on a missing key has no key: it stays an
// empty, read-only view for its whole life.
//
// Value mapping (the store key is the value name, unchanged):
//   String: SZ. int32 and bool: DWORD (bool as 1 or 0, read as true when not zero). int64: QWORD.
//   double: BINARY of the 8 bytes of the IEEE double in memory order. Bytes: BINARY.
// A typed getter finds only its own type and size; a value of another type counts as missing, except
// that a value larger than a fixed-size getter's 4 or 8 bytes raises kRegErrorMoreData, as the Windows
// registry did. Registry failures raise CRegistryError with the Windows code; removing what is not
// there raises CFileNotFoundError (code 2), writing to a store without key kRegErrorAccessDenied.
//
// One thread at a time per store; sub-stores are independent objects with their own key handles.
class CRegistryValueStore : public CObject, public virtual IValueStore {
public:
    // Added to the mode of a store opened in the 64-bit view; the registry here has one view only.
    static constexpr int32_t k64BitView = 0x1000;

    // root and a "\"-separated path below it (empty: the root itself); mode kRead, kWrite or both.
    // With kWrite the key and its missing parents are made.
    CRegistryValueStore(RegistryBaseKey root, const String& path, int32_t mode, bool use64BitView = false);
    CRegistryValueStore(const P<CRegistryKey>& root, const String& path, int32_t mode,
                        bool use64BitView = false);
    ~CRegistryValueStore() override;

    // Null for a store opened for reading on a missing key.
    const P<CRegistryKey>& getKey() const { return key; }

    // CMethodNotImplementedError "CRegistryValueStore::load" / "CRegistryValueStore::store".
    void load(IInStream& in) override;
    void store(IOutStream& out) override;
    int32_t getAccess() override { return mode; }

    void setString(const String& name, const String& value) override;
    void setInt(const String& name, int32_t value) override;
    void setInt64(const String& name, int64_t value) override;
    void setBool(const String& name, bool value) override;
    void setDouble(const String& name, double value) override;
    void storeBinary(const String& name, const IMemoryBlock& block) override;
    // A negative size, or no data for a positive one, is kRegErrorInvalidParameter.
    void storeBinary(const String& name, const void* data, int32_t size) override;

    String getString(const String& name, const String& defaultValue, bool* found = nullptr) override;
    int32_t getInt(const String& name, int32_t defaultValue, bool* found = nullptr) override;
    int64_t getInt64(const String& name, int64_t defaultValue, bool* found = nullptr) override;
    bool getBool(const String& name, bool defaultValue, bool* found = nullptr) override;
    double getDouble(const String& name, double defaultValue, bool* found = nullptr) override;
    P<IMemoryBlock> loadBinary(const String& name, const P<IMemoryBlock>& defaultValue,
                               bool* found = nullptr) override;

    // A "\" in the name reaches deeper keys. The sub-store gets the given mode, without the 64-bit flag.
    P<IValueStore> getSubStore(const String& name, int32_t mode) override;
    bool hasValue(const String& name) override;
    bool hasSubStore(const String& name) override;
    P<IConstEnum> getValueNames() override;
    P<IConstEnum> getSubStoreNames() override;
    void removeValue(const String& name) override;
    // Removes the sub key with everything below it.
    void removeSubStore(const String& name) override;
    void flush() override {}
    void reload() override {}
    // Texts (SZ and EXPAND_SZ, with their stored text), bytes, DWORDs and QWORDs go to the target's
    // setString, storeBinary, setInt and setInt64; MULTI_SZ values are passed over. Each sub key goes
    // to the target's sub-store of the same name, opened with kWrite. A value that cannot be read
    // stops the copy: CException "CRegistryValueStore::assignTo failed with '<code>'".
    void assignTo(IValueStore& target) override;

    // Stores one value in the key; kRegErrorAccessDenied without key.
    virtual void writeValue(const String& name, const CRegistryValue& value);
    // Opens or makes the key at path below root, with its missing parents.
    virtual P<CRegistryKey> createKey(const P<CRegistryKey>& root, const String& path);

private:
    void open(const P<CRegistryKey>& root, const String& path);
    std::optional<CRegistryValue> readFixed(const String& name, uint32_t type, uint64_t size);
    [[noreturn]] void failNotFound(const String& name) const;

    P<CRegistryKey> key;
    int32_t mode;
};

}  // namespace zimra::posix
