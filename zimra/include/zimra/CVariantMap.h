// The map variant: variants under string keys, walked in key order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "zimra/CArray.h"
#include "zimra/CObject.h"
#include "zimra/IVariant.h"
#include "zimra/InPlaceAllocator.h"
#include "zimra/String.h"

namespace zimra {

// Keys are ordered by code point, case-sensitive, a prefix first. The typed getters convert nothing: a
// value of another class gives the default.
class CVariantMap : public CObject, public virtual IVariant {
public:
    CVariantMap();
    // A new map holding a clone of every value of the other, stored in key order.
    CVariantMap(const CVariantMap& other);
    CVariantMap& operator=(const CVariantMap&) = delete;
    ~CVariantMap() override;

    static P<CVariantMap> create();

    // Replaces what the key held; the new variant is held before the old one is released.
    void set(const String& key, const P<IVariant>& variant);
    void set(const String& key, P<IVariant>&& variant);
    P<IVariant> get(const String& key) const;
    bool has(const String& key) const;
    // The number of keys removed, 0 or 1.
    int32_t remove(const String& key);
    // A new array of the keys as string objects, in key order.
    P<CArray> getKeys() const;
    // Calls visit(key, value) for every key in order, without copying keys or looking them up; the map
    // must not change meanwhile.
    template <class Visit>
    void forEach(Visit&& visit) const {
        if (tree) {
            for (const auto& [key, value] : *tree)
                visit(key, static_cast<const IVariant*>(value.get()));
        } else {
            for (const auto& [key, value] : flat)
                visit(key, static_cast<const IVariant*>(value.get()));
        }
    }

    bool getBool(const String& key, bool defaultValue) const;
    double getDouble(const String& key, double defaultValue) const;
    int64_t getInt64(const String& key, int64_t defaultValue) const;
    String getString(const String& key, const String& defaultValue) const;
    P<CVariantMap> getMap(const String& key, const P<CVariantMap>& defaultValue) const;

    void setString(const String& key, const String& value);
    void setBool(const String& key, bool value);
    void setDouble(const String& key, double value);
    void setInt64(const String& key, int64_t value);

    // "Key: " key, a line feed, "Value: " the value's text, a line feed, for every key in order; a null
    // value reads "null".
    String toText() const override;
    P<IVariant> clone() const override;

private:
    struct KeyOrder {
        bool operator()(const String& a, const String& b) const;
    };

    // The parser fills parsed maps whole: sorted, repeated keys settled, at their final size.
    friend class CJsonParser;
    friend class CObjectArena;

    using Entry = std::pair<String, P<IVariant>>;
    using Flat = std::vector<Entry, InPlaceAllocator<Entry>>;
    using Tree = std::map<String, P<IVariant>, KeyOrder>;

    // A parsed map whose entries fit the room its arena gave it behind the map.
    CVariantMap(Entry* room, size_t count);

    // Puts members, in the order they came, into key order: a repeated key keeps its first string and its
    // last value, as set would leave them. Answers how many keys remain.
    static size_t settleMembers(std::vector<Entry>& members);
    // Takes settled members, or members with distinct keys in the given key order (their positions); the map
    // must be empty.
    void adoptSettled(std::vector<Entry>& members, const uint32_t* order = nullptr);

    // The stored value of the key, or null when the key is absent.
    const P<IVariant>* find(const String& key) const;
    void insertIntoTree(const String& key, P<IVariant>&& variant);

    // Most maps (settings groups, parsed records) have a few keys: they live in one vector in key order.
    // Past kMostInVector keys the map moves to a tree, so that inserts stay logarithmic.
    static constexpr size_t kMostInVector = 32;
    Flat flat;
    std::unique_ptr<Tree> tree;
};

}  // namespace zimra
