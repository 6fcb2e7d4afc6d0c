// The map variant.
#include "zimra/CVariantMap.h"

#include <string>

#include "ValueText.h"
#include "zimra/CVariantBoolean.h"
#include "zimra/CVariantDouble.h"
#include "zimra/CVariantInt64.h"
#include "zimra/CVariantString.h"
#include "zimra/Cast.h"
#include "zimra/Create.h"

namespace zimra {

bool CVariantMap::KeyOrder::operator()(const String& a, const String& b) const {
    return a->compareTo(b.get()) < 0;
}

CVariantMap::CVariantMap() : values(zimra::create<CArray::Storage>(10)) {}

CVariantMap::CVariantMap(const CVariantMap& other) : CVariantMap() {
    for (const auto& [key, value] : other.index)
        set(key, value ? value->clone() : P<IVariant>());
}

CVariantMap::~CVariantMap() = default;

P<CVariantMap> CVariantMap::create() { return zimra::create<CVariantMap>(); }

void CVariantMap::set(const String& key, const P<IVariant>& variant) {
    // Appending first keeps a variant alive that is stored again under its own key.
    values->appendDoubling(P<IBase>(variant));
    auto found = index.find(key);
    if (found != index.end()) {
        IVariant* old = found->second;
        found->second = variant.get();
        values->removeFirst(static_cast<IBase*>(old));
    } else {
        index.emplace(key, variant.get());
    }
}

P<IVariant> CVariantMap::get(const String& key) const {
    auto found = index.find(key);
    return found != index.end() ? P<IVariant>(found->second) : P<IVariant>();
}

bool CVariantMap::has(const String& key) const { return index.find(key) != index.end(); }

int32_t CVariantMap::remove(const String& key) {
    auto found = index.find(key);
    if (found == index.end())
        return 0;
    IVariant* old = found->second;
    index.erase(found);
    values->removeFirst(static_cast<IBase*>(old));
    return 1;
}

P<CArray> CVariantMap::getKeys() const {
    P<CArray> keys = zimra::create<CArray>(10);
    for (const auto& entry : index)
        keys->add(P<IBase>(entry.first.get()));
    return keys;
}

namespace {

template <class Variant>
Variant* typedValue(const P<IVariant>& value) {
    return value ? cast<Variant>(value.get()) : nullptr;
}

}  // namespace

bool CVariantMap::getBool(const String& key, bool defaultValue) const {
    const CVariantBoolean* value = typedValue<CVariantBoolean>(get(key));
    return value ? value->getValue() : defaultValue;
}

double CVariantMap::getDouble(const String& key, double defaultValue) const {
    const CVariantDouble* value = typedValue<CVariantDouble>(get(key));
    return value ? value->getValue() : defaultValue;
}

int64_t CVariantMap::getInt64(const String& key, int64_t defaultValue) const {
    const CVariantInt64* value = typedValue<CVariantInt64>(get(key));
    return value ? value->getValue() : defaultValue;
}

String CVariantMap::getString(const String& key, const String& defaultValue) const {
    const CVariantString* value = typedValue<CVariantString>(get(key));
    return value ? value->getValue() : defaultValue;
}

P<CVariantMap> CVariantMap::getMap(const String& key, const P<CVariantMap>& defaultValue) const {
    CVariantMap* value = typedValue<CVariantMap>(get(key));
    return value ? P<CVariantMap>(value) : defaultValue;
}

void CVariantMap::setString(const String& key, const String& value) {
    set(key, zimra::create<CVariantString>(value));
}

void CVariantMap::setBool(const String& key, bool value) { set(key, zimra::create<CVariantBoolean>(value)); }

void CVariantMap::setDouble(const String& key, double value) {
    set(key, zimra::create<CVariantDouble>(value));
}

void CVariantMap::setInt64(const String& key, int64_t value) {
    set(key, zimra::create<CVariantInt64>(value));
}

String CVariantMap::toText() const {
    std::u16string text;
    for (const auto& [key, value] : index) {
        text += u"Key: " + valuetext::toU16(key) + u"\n";
        text += u"Value: " + (value ? valuetext::toU16(value->toText()) : std::u16string(u"null")) + u"\n";
    }
    return valuetext::fromU16(text);
}

P<IVariant> CVariantMap::clone() const { return zimra::create<CVariantMap>(*this); }

}  // namespace zimra
