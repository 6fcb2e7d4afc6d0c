// A hierarchical settings store: named typed values and named sub-stores, whatever holds them.
#pragma once

#include <cstdint>

#include "zimra/CMethodNotImplementedError.h"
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
//
// Every operation has a body that throws CMethodNotImplementedError naming it, so that a stand-in that
// is only handed around (a test double of a factory) need not implement the whole interface.
class IValueStore : public virtual IBase {
public:
    // Access bits of a store, and the mode argument of getSubStore, where kWrite also makes a missing
    // sub-store.
    static constexpr int32_t kRead = 1;
    static constexpr int32_t kWrite = 2;

    // Replace the contents from a stream, or write them to one, for the stores that are documents.
    virtual void load(IInStream& /*in*/) { unsupported("load"); }
    virtual void store(IOutStream& /*out*/) { unsupported("store"); }
    // The access bits the store was made with.
    virtual int32_t getAccess() { unsupported("getAccess"); }

    virtual void setString(const String& /*key*/, const String& /*value*/) { unsupported("setString"); }
    virtual void setInt(const String& /*key*/, int32_t /*value*/) { unsupported("setInt"); }
    virtual void setInt64(const String& /*key*/, int64_t /*value*/) { unsupported("setInt64"); }
    virtual void setBool(const String& /*key*/, bool /*value*/) { unsupported("setBool"); }
    virtual void setDouble(const String& /*key*/, double /*value*/) { unsupported("setDouble"); }
    virtual void storeBinary(const String& /*key*/, const IMemoryBlock& /*block*/) { unsupported("storeBinary"); }
    virtual void storeBinary(const String& /*key*/, const void* /*data*/, int32_t /*size*/) {
        unsupported("storeBinary");
    }

    virtual String getString(const String& /*key*/, const String& /*defaultValue*/, bool* /*found*/ = nullptr) {
        unsupported("getString");
    }
    virtual int32_t getInt(const String& /*key*/, int32_t /*defaultValue*/, bool* /*found*/ = nullptr) {
        unsupported("getInt");
    }
    virtual int64_t getInt64(const String& /*key*/, int64_t /*defaultValue*/, bool* /*found*/ = nullptr) {
        unsupported("getInt64");
    }
    virtual bool getBool(const String& /*key*/, bool /*defaultValue*/, bool* /*found*/ = nullptr) {
        unsupported("getBool");
    }
    virtual double getDouble(const String& /*key*/, double /*defaultValue*/, bool* /*found*/ = nullptr) {
        unsupported("getDouble");
    }
    virtual P<IMemoryBlock> loadBinary(const String& /*key*/, const P<IMemoryBlock>& /*defaultValue*/,
                                       bool* /*found*/ = nullptr) {
        unsupported("loadBinary");
    }

    // Null when the sub-store is missing and mode lacks kWrite.
    virtual P<IValueStore> getSubStore(const String& /*key*/, int32_t /*mode*/) { unsupported("getSubStore"); }
    virtual bool hasValue(const String& /*key*/) { unsupported("hasValue"); }
    virtual bool hasSubStore(const String& /*key*/) { unsupported("hasSubStore"); }
    // Enumerations of Strings.
    virtual P<IConstEnum> getValueNames() { unsupported("getValueNames"); }
    virtual P<IConstEnum> getSubStoreNames() { unsupported("getSubStoreNames"); }
    virtual void removeValue(const String& /*key*/) { unsupported("removeValue"); }
    virtual void removeSubStore(const String& /*key*/) { unsupported("removeSubStore"); }

    // Write to, or read again from, what backs the store (a file); nothing for stores that keep nothing.
    virtual void flush() { unsupported("flush"); }
    virtual void reload() { unsupported("reload"); }
    // Copies every value and sub-store into the target.
    virtual void assignTo(IValueStore& /*target*/) { unsupported("assignTo"); }

protected:
    [[noreturn]] void unsupported(const char* operation) const {
        throw CMethodNotImplementedError(String(operation), this);
    }
};

}  // namespace zimra
