// The map variant.
#include "zimra/CVariantMap.h"

#include <algorithm>
#include <string>
#include <utility>

#include "ValueText.h"
#include "zimra/CUTF16CharEncoding.h"
#include "zimra/CVariantBoolean.h"
#include "zimra/CVariantDouble.h"
#include "zimra/CVariantInt64.h"
#include "zimra/CVariantString.h"
#include "zimra/Cast.h"
#include "zimra/Create.h"

namespace zimra {

namespace {

// Units whose code points depend on their neighbours (surrogates), or that the full comparison reads as the
// end of the text (zero).
bool isSpecial(char16_t unit) { return unit == 0 || (unit >= 0xD800 && unit <= 0xDFFF); }

// The order of two UTF-16 keys read from their units, where that is certainly the code point order:
// -1, 0 or 1, or 2 when a special unit up to the first difference leaves it to the full comparison.
int32_t compareUnits(const IString& a, const IString& b) {
    const auto* x = reinterpret_cast<const char16_t*>(a.getData());
    const auto* y = reinterpret_cast<const char16_t*>(b.getData());
    const int32_t xLength = a.getByteLength() / 2;
    const int32_t yLength = b.getByteLength() / 2;
    const int32_t common = std::min(xLength, yLength);
    int32_t i = 0;
    for (; i < common && x[i] == y[i]; ++i) {
        if (isSpecial(x[i]))
            return 2;
    }
    if (i == common) {
        if (xLength == yLength)
            return 0;
        return isSpecial(xLength < yLength ? y[i] : x[i]) ? 2 : (xLength < yLength ? -1 : 1);
    }
    if (isSpecial(x[i]) || isSpecial(y[i]))
        return 2;
    return x[i] < y[i] ? -1 : 1;
}

}  // namespace

bool CVariantMap::KeyOrder::operator()(const String& a, const String& b) const {
    // Parsed objects share one string per distinct key.
    if (a.get() == b.get())
        return false;
    // Keys are looked up for every member of every parsed object: UTF-16 keys skip the decoding compare.
    if (a.get() && b.get() && !a->isNull() && !b->isNull() && a->isEncoding(CUTF16CharEncoding::kTag) &&
        b->isEncoding(CUTF16CharEncoding::kTag)) {
        const int32_t order = compareUnits(*a, *b);
        if (order != 2)
            return order < 0;
    }
    return a->compareTo(b.get()) < 0;
}

CVariantMap::CVariantMap() = default;

CVariantMap::CVariantMap(Entry* room, size_t count) : flat(InPlaceAllocator<Entry>(room, count)) {}

CVariantMap::CVariantMap(const CVariantMap& other) : CVariantMap() {
    // The other map is in key order already, so every key goes in at the end.
    if (other.tree) {
        tree = std::make_unique<Tree>();
        for (const auto& [key, value] : *other.tree)
            tree->emplace_hint(tree->end(), key, value ? value->clone() : P<IVariant>());
    } else {
        flat.reserve(other.flat.size());
        for (const auto& [key, value] : other.flat)
            flat.emplace_back(key, value ? value->clone() : P<IVariant>());
    }
}

CVariantMap::~CVariantMap() = default;

P<CVariantMap> CVariantMap::create() { return zimra::create<CVariantMap>(); }

const P<IVariant>* CVariantMap::find(const String& key) const {
    const KeyOrder before;
    if (tree) {
        const auto found = tree->find(key);
        return found != tree->end() ? &found->second : nullptr;
    }
    const auto found = std::lower_bound(flat.begin(), flat.end(), key,
                                        [&](const Entry& entry, const String& k) { return before(entry.first, k); });
    return found != flat.end() && !before(key, found->first) ? &found->second : nullptr;
}

void CVariantMap::set(const String& key, const P<IVariant>& variant) { set(key, P<IVariant>(variant)); }

// A replaced value is released only after the new one is stored, which keeps alive a variant stored again
// under its own key; the key first stored stays.
void CVariantMap::set(const String& key, P<IVariant>&& variant) {
    const KeyOrder before;
    if (!tree) {
        const auto found = std::lower_bound(
            flat.begin(), flat.end(), key, [&](const Entry& entry, const String& k) { return before(entry.first, k); });
        if (found != flat.end() && !before(key, found->first)) {
            P<IVariant> old = std::exchange(found->second, std::move(variant));
            return;
        }
        if (flat.size() < kMostInVector) {
            // Room for a few keys at once: most maps get several, and each growth copies the entries.
            if (flat.capacity() == 0) {
                flat.reserve(4);
                flat.emplace_back(key, std::move(variant));
                return;
            }
            flat.emplace(found, key, std::move(variant));
            return;
        }
        const String held = key;
        tree = std::make_unique<Tree>();
        for (Entry& entry : flat)
            tree->emplace_hint(tree->end(), std::move(entry.first), std::move(entry.second));
        flat = Flat();
        insertIntoTree(held, std::move(variant));
        return;
    }
    insertIntoTree(key, std::move(variant));
}

void CVariantMap::insertIntoTree(const String& key, P<IVariant>&& variant) {
    const KeyOrder before;
    // One descent of the tree finds the key or the place for it.
    auto found = tree->lower_bound(key);
    if (found != tree->end() && !before(key, found->first)) {
        P<IVariant> old = std::exchange(found->second, std::move(variant));
    } else {
        tree->emplace_hint(found, key, std::move(variant));
    }
}

size_t CVariantMap::settleMembers(std::vector<Entry>& members) {
    const KeyOrder before;
    const auto byKey = [&](const Entry& a, const Entry& b) { return before(a.first, b.first); };
    // Parsed objects are small and often nearly in order: insertion sort, stable, without a buffer.
    if (members.size() <= kMostInVector) {
        for (size_t i = 1; i < members.size(); ++i) {
            size_t j = i;
            while (j > 0 && byKey(members[i], members[j - 1]))
                --j;
            if (j != i)
                std::rotate(members.begin() + static_cast<std::ptrdiff_t>(j),
                            members.begin() + static_cast<std::ptrdiff_t>(i),
                            members.begin() + static_cast<std::ptrdiff_t>(i) + 1);
        }
    } else {
        std::stable_sort(members.begin(), members.end(), byKey);
    }
    // Equal keys now stand together in the order they came.
    size_t kept = 0;
    for (size_t i = 0; i < members.size(); ++i) {
        if (kept > 0 && !before(members[kept - 1].first, members[i].first))
            members[kept - 1].second = std::move(members[i].second);
        else if (kept != i)
            members[kept++] = std::move(members[i]);
        else
            ++kept;
    }
    members.resize(kept);
    return kept;
}

void CVariantMap::adoptSettled(std::vector<Entry>& members, const uint32_t* order) {
    const size_t count = members.size();
    const auto member = [&](size_t i) -> Entry& { return members[order ? order[i] : i]; };
    if (count <= kMostInVector) {
        flat.reserve(count);
        for (size_t i = 0; i < count; ++i)
            flat.push_back(std::move(member(i)));
    } else {
        tree = std::make_unique<Tree>();
        for (size_t i = 0; i < count; ++i)
            tree->emplace_hint(tree->end(), std::move(member(i).first), std::move(member(i).second));
    }
    members.clear();
}

P<IVariant> CVariantMap::get(const String& key) const {
    const P<IVariant>* value = find(key);
    return value ? *value : P<IVariant>();
}

bool CVariantMap::has(const String& key) const { return find(key) != nullptr; }

int32_t CVariantMap::remove(const String& key) {
    // The value is released after the map no longer holds it.
    P<IVariant> old;
    if (tree) {
        const auto found = tree->find(key);
        if (found == tree->end())
            return 0;
        old = std::move(found->second);
        tree->erase(found);
        return 1;
    }
    const KeyOrder before;
    const auto found = std::lower_bound(flat.begin(), flat.end(), key,
                                        [&](const Entry& entry, const String& k) { return before(entry.first, k); });
    if (found == flat.end() || before(key, found->first))
        return 0;
    old = std::move(found->second);
    flat.erase(found);
    return 1;
}

P<CArray> CVariantMap::getKeys() const {
    P<CArray> keys = zimra::create<CArray>(10);
    forEach([&](const String& key, const IVariant*) { keys->add(P<IBase>(key.get())); });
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
    forEach([&](const String& key, const IVariant* value) {
        text += u"Key: " + valuetext::toU16(key) + u"\n";
        text += u"Value: " + (value ? valuetext::toU16(value->toText()) : std::u16string(u"null")) + u"\n";
    });
    return valuetext::fromU16(text);
}

P<IVariant> CVariantMap::clone() const { return zimra::create<CVariantMap>(*this); }

}  // namespace zimra
