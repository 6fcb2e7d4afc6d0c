// A base for test doubles of settings stores: every operation throws CMethodNotImplementedError naming it,
// so that a double overrides only what its test calls.
#pragma once

#include "zimra/CMethodNotImplementedError.h"
#include "zimra/CObject.h"
#include "zimra/IValueStore.h"

namespace valuestoretest {

class ValueStoreStandIn : public zimra::CObject, public virtual zimra::IValueStore {
public:
    void load(zimra::IInStream&) override { unsupported("load"); }
    void store(zimra::IOutStream&) override { unsupported("store"); }
    int32_t getAccess() override { unsupported("getAccess"); }
    void setString(const zimra::String&, const zimra::String&) override { unsupported("setString"); }
    void setInt(const zimra::String&, int32_t) override { unsupported("setInt"); }
    void setInt64(const zimra::String&, int64_t) override { unsupported("setInt64"); }
    void setBool(const zimra::String&, bool) override { unsupported("setBool"); }
    void setDouble(const zimra::String&, double) override { unsupported("setDouble"); }
    void storeBinary(const zimra::String&, const zimra::IMemoryBlock&) override { unsupported("storeBinary"); }
    void storeBinary(const zimra::String&, const void*, int32_t) override { unsupported("storeBinary"); }
    zimra::String getString(const zimra::String&, const zimra::String&, bool*) override { unsupported("getString"); }
    int32_t getInt(const zimra::String&, int32_t, bool*) override { unsupported("getInt"); }
    int64_t getInt64(const zimra::String&, int64_t, bool*) override { unsupported("getInt64"); }
    bool getBool(const zimra::String&, bool, bool*) override { unsupported("getBool"); }
    double getDouble(const zimra::String&, double, bool*) override { unsupported("getDouble"); }
    zimra::P<zimra::IMemoryBlock> loadBinary(const zimra::String&, const zimra::P<zimra::IMemoryBlock>&,
                                             bool*) override {
        unsupported("loadBinary");
    }
    zimra::P<zimra::IValueStore> getSubStore(const zimra::String&, int32_t) override { unsupported("getSubStore"); }
    bool hasValue(const zimra::String&) override { unsupported("hasValue"); }
    bool hasSubStore(const zimra::String&) override { unsupported("hasSubStore"); }
    zimra::P<zimra::IConstEnum> getValueNames() override { unsupported("getValueNames"); }
    zimra::P<zimra::IConstEnum> getSubStoreNames() override { unsupported("getSubStoreNames"); }
    void removeValue(const zimra::String&) override { unsupported("removeValue"); }
    void removeSubStore(const zimra::String&) override { unsupported("removeSubStore"); }
    void flush() override { unsupported("flush"); }
    void reload() override { unsupported("reload"); }
    void assignTo(zimra::IValueStore&) override { unsupported("assignTo"); }

private:
    [[noreturn]] void unsupported(const char* operation) const {
        throw zimra::CMethodNotImplementedError(zimra::String(operation), this);
    }
};

}  // namespace valuestoretest
