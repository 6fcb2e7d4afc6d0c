// The hash-table value list.
#include "zimra/CValueList.h"

#include <utility>
#include <vector>

#include "ValueText.h"
#include "zimra/CArray.h"
#include "zimra/CBool.h"
#include "zimra/CDouble.h"
#include "zimra/CEndOfEnumError.h"
#include "zimra/CFloat.h"
#include "zimra/CInt.h"
#include "zimra/CInt64.h"
#include "zimra/CInvalidObjectStateError.h"
#include "zimra/Cast.h"
#include "zimra/Create.h"
#include "zimra/ValueConversion.h"

namespace zimra {

namespace {
constexpr int32_t kArrayCapacity = 10;
}

CValueList::CValueList(bool caseSensitive) : caseSensitive(caseSensitive), table(std::make_unique<Table>()) {}

CValueList::CValueList(const IValueList& other) : CValueList(true) { assign(other); }

CValueList::CValueList(const CValueList& other) : CValueList(true) { assign(other); }

CValueList::~CValueList() = default;

String CValueList::normalise(const String& name) const {
    return caseSensitive ? name : valuetext::toLower(name);
}

const CValueList::Entry* CValueList::find(const String& name) const {
    const Table::Node* node = table->findNode(normalise(name));
    return node ? &node->value : nullptr;
}

bool CValueList::has(const String& name) const { return find(name) != nullptr; }

P<IBase> CValueList::get(const String& name) const {
    const Entry* entry = find(name);
    return entry ? entry->value : P<IBase>();
}

bool CValueList::getBool(const String& name, bool defaultValue) const {
    const Entry* entry = find(name);
    return valueAsBool(entry ? entry->value.get() : nullptr, defaultValue);
}

int32_t CValueList::getInt(const String& name, int32_t defaultValue) const {
    const Entry* entry = find(name);
    return valueAsInt(entry ? entry->value.get() : nullptr, defaultValue);
}

int64_t CValueList::getInt64(const String& name, int64_t defaultValue) const {
    const Entry* entry = find(name);
    return valueAsInt64(entry ? entry->value.get() : nullptr, defaultValue);
}

float CValueList::getFloat(const String& name, float defaultValue) const {
    const Entry* entry = find(name);
    return valueAsFloat(entry ? entry->value.get() : nullptr, defaultValue);
}

double CValueList::getDouble(const String& name, double defaultValue) const {
    const Entry* entry = find(name);
    return valueAsDouble(entry ? entry->value.get() : nullptr, defaultValue);
}

String CValueList::getString(const String& name, const String& defaultValue) const {
    const Entry* entry = find(name);
    const IString* text = entry ? cast<IString>(entry->value.get()) : nullptr;
    if (!text || text->isNull())
        return defaultValue;
    return String(text);
}

P<IURI> CValueList::getURI(const String& name, const P<IURI>& defaultValue) const {
    const Entry* entry = find(name);
    IURI* uri = entry ? cast<IURI>(entry->value.get()) : nullptr;
    return uri ? P<IURI>(uri) : defaultValue;
}

P<IValueList> CValueList::getValueList(const String& name, const P<IValueList>& defaultValue) const {
    const Entry* entry = find(name);
    IValueList* list = entry ? cast<IValueList>(entry->value.get()) : nullptr;
    return list ? P<IValueList>(list) : defaultValue;
}

P<CArray> CValueList::getValueListArray(const String& name) const {
    P<CArray> result = create<CArray>(kArrayCapacity);
    const Entry* entry = find(name);
    const IArray* stored = entry ? cast<IArray>(entry->value.get()) : nullptr;
    if (!stored)
        return result;
    const int32_t count = stored->getCount();
    for (int32_t i = 0; i < count; ++i) {
        IBase* element = stored->get(i);
        // Throws for an element that is neither null nor a value list.
        result->add(P<IBase>(checkedCast<IValueList>(element)));
    }
    return result;
}

bool CValueList::set(const String& name, const P<IBase>& value) {
    const String key = normalise(name);
    uint32_t hash;
    if (Table::Node* node = table->findNode(key, hash)) {
        // The new value is held before the old one is released by the assignment.
        node->value.value = value;
        return false;
    }
    table->put(key, Entry{name, value});
    ++stamp;
    return true;
}

bool CValueList::setInt(const String& name, int32_t value) { return set(name, create<CInt>(value)); }

bool CValueList::setInt64(const String& name, int64_t value) { return set(name, create<CInt64>(value)); }

bool CValueList::setBool(const String& name, bool value) { return set(name, create<CBool>(value)); }

bool CValueList::setDouble(const String& name, double value) { return set(name, create<CDouble>(value)); }

bool CValueList::setFloat(const String& name, float value) { return set(name, create<CFloat>(value)); }

bool CValueList::setString(const String& name, const String& value) {
    return set(name, P<IBase>(value.get()));
}

bool CValueList::setObject(const String& name, const P<IBase>& value) { return set(name, value); }

bool CValueList::setValueListArray(const String& name, const IArray* values) {
    P<CArray> lists = create<CArray>(kArrayCapacity);
    const int32_t count = values ? values->getCount() : 0;
    for (int32_t i = 0; i < count; ++i) {
        IBase* element = values->get(i);
        lists->add(cast<IValueList>(element) ? P<IBase>(element) : P<IBase>());
    }
    return set(name, lists);
}

bool CValueList::remove(const String& name) {
    if (!table->remove(normalise(name)))
        return false;
    ++stamp;
    return true;
}

void CValueList::clear() {
    // The old table is destroyed only after the list already has the new one, so a value whose
    // destructor looks at this list sees it empty rather than half torn down.
    std::unique_ptr<Table> old = std::exchange(table, std::make_unique<Table>());
    ++stamp;
    old.reset();
}

P<IConstEnum> CValueList::getNameEnum() const { return create<CNameEnum>(*this); }

P<IValueList> CValueList::clone() const { return create<CValueList>(static_cast<const IValueList&>(*this)); }

IValueList& CValueList::assign(const IValueList& other) {
    // Everything is read from the other list before this one changes, so assigning a list to itself, or
    // from a list that shares this one's entries, keeps them.
    std::vector<std::pair<String, P<IBase>>> entries;
    P<IConstEnum> names = other.getNameEnum();
    while (names->hasMoreElements()) {
        const String name(cast<IString>(names->nextConst().get()));
        entries.emplace_back(name, other.get(name));
    }
    const bool otherCaseSensitive = other.isCaseSensitive();
    clear();
    caseSensitive = otherCaseSensitive;
    for (const auto& [name, value] : entries)
        set(name, value);
    return *this;
}

CValueList::CNameEnum::CNameEnum(const CValueList& list) : list(&list) { reset(); }

void CValueList::CNameEnum::reset() {
    table = list->table.get();
    buckets = table->getBuckets();
    bucketCount = table->getBucketCount();
    stamp = list->stamp;
    bucketIndex = -1;
    node = nullptr;
    advance();
}

void CValueList::CNameEnum::advance() {
    if (node)
        node = node->next;
    while (!node && ++bucketIndex < bucketCount)
        node = buckets[bucketIndex];
    more = node != nullptr;
}

void CValueList::CNameEnum::checkUnchanged() const {
    if (stamp != list->stamp)
        throw CInvalidObjectStateError("the value list changed during the enumeration", this);
}

bool CValueList::CNameEnum::hasMoreElements() {
    checkUnchanged();
    return more;
}

PC<IBase> CValueList::CNameEnum::nextConst() {
    checkUnchanged();
    if (!more)
        throw CEndOfEnumError(this);
    PC<IBase> name(node->value.name.get());
    advance();
    return name;
}

}  // namespace zimra
