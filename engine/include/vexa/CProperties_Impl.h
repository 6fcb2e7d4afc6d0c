// Our property record: an ordered list of named 32-bit values and interfaces.
#pragma once

#include "vexa/CInterface_Impl.h"
#include "vexa/CPtr.h"
#include "vexa/IProperties.h"

#include <string>
#include <vector>

namespace vexa {

// The entry list is not locked: a record must not be changed while another thread reads it.
class CProperties_Impl final : public CThreadSafeInterface_Impl<IProperties, iid::Properties> {
public:
    struct Entry {
        CPtr<IString> name;
        std::int32_t type = 0;
        std::uintptr_t value = 0;
    };

    bool getUInt32(const char* key, std::uint32_t* out) override;
    bool getUInt32(IString* key, std::uint32_t* out) override;
    bool getFloat(const char* key, float* out) override;
    bool getFloat(IString* key, float* out) override;
    bool getInt32(const char* key, std::int32_t* out) override;
    bool getInt32(IString* key, std::int32_t* out) override;
    bool getInterface(const char* key, IInterface** out) override;
    bool getInterface(IString* key, IInterface** out) override;
    bool contains(const char* key) override;
    std::int32_t count() override;
    std::int32_t typeAt(std::int32_t index) override;
    std::uintptr_t valueAt(std::int32_t index) override;
    IString* nameAt(std::int32_t index) override;
    void set(const char* key, std::uintptr_t value, std::int32_t type) override;
    void setFloat(const char* key, float value) override;

    // The first entry whose name matches without regard to case, or null.
    Entry* findEntry(const char* key);
    Entry* findEntry(IString* key);

private:
    friend IProperties* NewProperties();
    CProperties_Impl() = default;
    ~CProperties_Impl() override;

    bool getWord(const char* key, std::int32_t type, std::uint32_t* out);

    std::vector<Entry> m_entries;
};

// A new, empty record with one reference; null when memory runs out.
IProperties* NewProperties();

}  // namespace vexa
