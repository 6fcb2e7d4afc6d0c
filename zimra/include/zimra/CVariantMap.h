// The map variant: variants under string keys, walked in key order.
#pragma once

#include <cstdint>
#include <map>

#include "zimra/CArray.h"
#include "zimra/CObject.h"
#include "zimra/IVariant.h"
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
        for (const auto& [key, value] : index)
            visit(key, static_cast<const IVariant*>(value.get()));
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

    std::map<String, P<IVariant>, KeyOrder> index;
};

}  // namespace zimra
