// A hierarchical settings store: named typed values and named sub-stores, whatever holds them.
#pragma once

#include <cstdint>

#include "zimra/IBase.h"
#include "zimra/IConstEnum.h"
#include "zimra/IMemoryBlock.h"
#include "zimra/P.h"
#include "zimra/String.h"

namespace zimra {

class IInStream;
class IOutStream;

// The XML, JSON and registry stores share it, so that code reading and writing settings does not care
// where they live. Keys are one level each: nesting is by sub-stores, never by separators inside a key.
// The getters take a default and an optional found flag, set to whether the key held a value of the
// asked type; they return the value or the default.
class IValueStore : public virtual IBase {
public:
    // Access bits of a store, and the mode argument of getSubStore, where kWrite also makes a missing
    // sub-store.
    static constexpr int32_t kRead = 1;
    static constexpr int32_t kWrite = 2;

    // Replace the contents from a stream, or write them to one, for the stores that are documents.
    virtual void load(IInStream& in) = 0;
    virtual void store(IOutStream& out) = 0;
    // The access bits the store was made with.
    virtual int32_t getAccess() = 0;

    virtual void setString(const String& key, const String& value) = 0;
    virtual void setInt(const String& key, int32_t value) = 0;
    virtual void setInt64(const String& key, int64_t value) = 0;
    virtual void setBool(const String& key, bool value) = 0;
    virtual void setDouble(const String& key, double value) = 0;
    virtual void storeBinary(const String& key, const IMemoryBlock& block) = 0;
    virtual void storeBinary(const String& key, const void* data, int32_t size) = 0;

    virtual String getString(const String& key, const String& defaultValue, bool* found = nullptr) = 0;
    virtual int32_t getInt(const String& key, int32_t defaultValue, bool* found = nullptr) = 0;
    virtual int64_t getInt64(const String& key, int64_t defaultValue, bool* found = nullptr) = 0;
    virtual bool getBool(const String& key, bool defaultValue, bool* found = nullptr) = 0;
    virtual double getDouble(const String& key, double defaultValue, bool* found = nullptr) = 0;
    virtual P<IMemoryBlock> loadBinary(const String& key, const P<IMemoryBlock>& defaultValue,
                                       bool* found = nullptr) = 0;

    // Null when the sub-store is missing and mode lacks kWrite.
    virtual P<IValueStore> getSubStore(const String& key, int32_t mode) = 0;
    virtual bool hasValue(const String& key) = 0;
    virtual bool hasSubStore(const String& key) = 0;
    // Enumerations of Strings.
    virtual P<IConstEnum> getValueNames() = 0;
    virtual P<IConstEnum> getSubStoreNames() = 0;
    virtual void removeValue(const String& key) = 0;
    virtual void removeSubStore(const String& key) = 0;

    // Write to, or read again from, what backs the store (a file); nothing for stores that keep nothing.
    virtual void flush() = 0;
    virtual void reload() = 0;
    // Copies every value and sub-store into the target.
    virtual void assignTo(IValueStore& target) = 0;
};

}  // namespace zimra
