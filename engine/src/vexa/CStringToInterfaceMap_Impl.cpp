// Our map from engine strings to engine objects.
#include "vexa/CStringToInterfaceMap_Impl.h"

namespace vexa {

void CStringToInterfaceMap_Impl::set(IString* key, IInterface* value) {
    if (!key)
        return;
    std::u16string text(key->text16(), static_cast<std::size_t>(key->length()));
    auto found = m_entries.find(text);
    if (found != m_entries.end()) {
        found->second.value = CPtr<IInterface>::retain(value);
        return;
    }
    m_entries.emplace(std::move(text), Entry{CPtr<IString>::retain(key), CPtr<IInterface>::retain(value)});
}

void* CStringToInterfaceMap_Impl::get(IString* key, InterfaceId id) {
    if (!key)
        return nullptr;
    const auto found = m_entries.find(std::u16string(key->text16(), static_cast<std::size_t>(key->length())));
    if (found == m_entries.end() || !found->second.value)
        return nullptr;
    void* out = nullptr;
    return found->second.value->QueryInterface(id, &out) ? out : nullptr;
}

}  // namespace vexa
