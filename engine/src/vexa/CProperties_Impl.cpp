// Our property record.
#include "vexa/CProperties_Impl.h"

#include "vexa/CEngineString.h"
#include "vexa/CString_Impl.h"

#include <cstring>
#include <new>

namespace vexa {

namespace cpropertiesimpl {
// Keys are ASCII in practice; other bytes compare as they are.
bool sameKey(const char* a, const char* b) {
    for (;; ++a, ++b) {
        unsigned char x = static_cast<unsigned char>(*a);
        unsigned char y = static_cast<unsigned char>(*b);
        if (x >= 'A' && x <= 'Z')
            x = static_cast<unsigned char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<unsigned char>(y - 'A' + 'a');
        if (x != y)
            return false;
        if (x == 0)
            return true;
    }
}
}  // namespace cpropertiesimpl

IProperties* NewProperties() { return new (std::nothrow) CProperties_Impl; }

CProperties_Impl::~CProperties_Impl() {
    for (Entry& entry : m_entries)
        if (entry.type == proptype::Interface && entry.value)
            reinterpret_cast<IInterface*>(entry.value)->Release();
}

CProperties_Impl::Entry* CProperties_Impl::findEntry(const char* key) {
    if (!key)
        return nullptr;
    for (Entry& entry : m_entries)
        if (cpropertiesimpl::sameKey(entry.name->text8(), key))
            return &entry;
    return nullptr;
}

CProperties_Impl::Entry* CProperties_Impl::findEntry(IString* key) { return key ? findEntry(key->text8()) : nullptr; }

bool CProperties_Impl::getWord(const char* key, std::int32_t type, std::uint32_t* out) {
    const Entry* entry = findEntry(key);
    if (!entry || entry->type != type)
        return false;
    if (out)
        *out = static_cast<std::uint32_t>(entry->value);
    return true;
}

bool CProperties_Impl::getUInt32(const char* key, std::uint32_t* out) { return getWord(key, proptype::UInt32, out); }

bool CProperties_Impl::getUInt32(IString* key, std::uint32_t* out) {
    return key && getUInt32(key->text8(), out);
}

bool CProperties_Impl::getFloat(const char* key, float* out) {
    std::uint32_t word = 0;
    if (!getWord(key, proptype::Float, &word))
        return false;
    if (out)
        std::memcpy(out, &word, sizeof(float));
    return true;
}

bool CProperties_Impl::getFloat(IString* key, float* out) { return key && getFloat(key->text8(), out); }

bool CProperties_Impl::getInt32(const char* key, std::int32_t* out) {
    std::uint32_t word = 0;
    if (!getWord(key, proptype::Int32, &word))
        return false;
    if (out)
        *out = static_cast<std::int32_t>(word);
    return true;
}

bool CProperties_Impl::getInt32(IString* key, std::int32_t* out) { return key && getInt32(key->text8(), out); }

bool CProperties_Impl::getInterface(const char* key, IInterface** out) {
    const Entry* entry = findEntry(key);
    if (!entry || entry->type != proptype::Interface)
        return false;
    auto* object = reinterpret_cast<IInterface*>(entry->value);
    if (object)
        object->AddRef();
    if (out)
        *out = object;
    else if (object)
        object->Release();
    return true;
}

bool CProperties_Impl::getInterface(IString* key, IInterface** out) { return key && getInterface(key->text8(), out); }

bool CProperties_Impl::contains(const char* key) { return findEntry(key) != nullptr; }

std::int32_t CProperties_Impl::count() { return static_cast<std::int32_t>(m_entries.size()); }

std::int32_t CProperties_Impl::typeAt(std::int32_t index) {
    if (index < 0 || index >= count())
        return 0;
    return m_entries[static_cast<std::size_t>(index)].type;
}

std::uintptr_t CProperties_Impl::valueAt(std::int32_t index) {
    if (index < 0 || index >= count())
        return 0;
    return m_entries[static_cast<std::size_t>(index)].value;
}

IString* CProperties_Impl::nameAt(std::int32_t index) {
    if (index < 0 || index >= count())
        return nullptr;
    return m_entries[static_cast<std::size_t>(index)].name.share();
}

void CProperties_Impl::set(const char* key, std::uintptr_t value, std::int32_t type) {
    if (!key)
        return;
    // The new interface is referenced before the old one goes, so setting an entry to the object
    // it already holds keeps that object alive.
    if (type == proptype::Interface && value)
        reinterpret_cast<IInterface*>(value)->AddRef();
    if (type != proptype::Interface)
        value = static_cast<std::uint32_t>(value);
    if (Entry* entry = findEntry(key)) {
        if (entry->type == proptype::Interface && entry->value)
            reinterpret_cast<IInterface*>(entry->value)->Release();
        entry->type = type;
        entry->value = value;
        return;
    }
    auto name = CPtr<IString>::adopt(CString_Impl::create(key, kCodePageAnsi, -1));
    if (!name) {
        if (type == proptype::Interface && value)
            reinterpret_cast<IInterface*>(value)->Release();
        return;
    }
    m_entries.push_back(Entry{std::move(name), type, value});
}

void CProperties_Impl::setFloat(const char* key, float value) {
    std::uint32_t word = 0;
    std::memcpy(&word, &value, sizeof(float));
    set(key, word, proptype::Float);
}

void setInt32(IProperties* properties, const char* key, std::int32_t value) {
    if (properties)
        properties->set(key, static_cast<std::uint32_t>(value), proptype::Int32);
}

void setUInt32(IProperties* properties, const char* key, std::uint32_t value) {
    if (properties)
        properties->set(key, value, proptype::UInt32);
}

void setInterface(IProperties* properties, const char* key, IInterface* value) {
    if (properties)
        properties->set(key, reinterpret_cast<std::uintptr_t>(value), proptype::Interface);
}

void setText(IProperties* properties, const char* key, const char16_t* text) {
    if (!properties)
        return;
    auto string = CPtr<IString>::adopt(CEngineString::fromUtf16(text ? std::u16string_view(text) : std::u16string_view()));
    setInterface(properties, key, string.get());
}

void setText8(IProperties* properties, const char* key, const char* utf8) {
    if (!properties)
        return;
    auto string = CPtr<IString>::adopt(CEngineString::fromUtf8(utf8 ? std::string_view(utf8) : std::string_view()));
    setInterface(properties, key, string.get());
}

std::int32_t getInt32Or(IProperties* properties, const char* key, std::int32_t fallback) {
    if (!properties)
        return fallback;
    std::int32_t value = fallback;
    if (properties->getInt32(key, &value))
        return value;
    std::uint32_t word = 0;
    if (properties->getUInt32(key, &word))
        return static_cast<std::int32_t>(word);
    return fallback;
}

IString* getString(IProperties* properties, const char* key) {
    IInterface* object = nullptr;
    if (!properties || !properties->getInterface(key, &object) || !object)
        return nullptr;
    IString* string = query<IString>(object, iid::String);
    object->Release();
    return string;
}

}  // namespace vexa
