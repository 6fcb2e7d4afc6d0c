// Our map from engine strings to engine objects.
#pragma once

#include "vexa/CInterface_Impl.h"
#include "vexa/CPtr.h"
#include "vexa/IStringToInterfaceMap.h"

#include <map>
#include <string>

namespace vexa {

class CStringToInterfaceMap_Impl final : public CInterface_Impl<IStringToInterfaceMap, iid::StringToInterfaceMap> {
public:
    // An empty map with one reference.
    static CStringToInterfaceMap_Impl* create() { return new CStringToInterfaceMap_Impl; }

    void set(IString* key, IInterface* value) override;
    void* get(IString* key, InterfaceId id) override;

    std::size_t size() const { return m_entries.size(); }

private:
    struct Entry {
        CPtr<IString> key;
        CPtr<IInterface> value;
    };

    CStringToInterfaceMap_Impl() = default;
    ~CStringToInterfaceMap_Impl() override = default;

    std::map<std::u16string, Entry> m_entries;
};

}  // namespace vexa
