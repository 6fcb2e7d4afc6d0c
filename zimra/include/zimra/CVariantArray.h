// The array variant: variants in the order they were added.
#pragma once

#include <cstdint>

#include "zimra/CArray.h"
#include "zimra/CObject.h"
#include "zimra/IVariant.h"
#include "zimra/TSimpleArray.h"

namespace zimra {

class CVariantMap;

class CVariantArray : public CObject, public virtual IVariant {
public:
    CVariantArray();
    CVariantArray(const CVariantArray&) = delete;
    CVariantArray& operator=(const CVariantArray&) = delete;

    // Takes a reference; null is kept as a null element.
    void add(const P<IVariant>& variant);
    int32_t size() const;
    // Null when the element is not a variant or the index lies outside the array.
    P<IVariant> get(int32_t index) const;
    // The element when it is a map, else the default.
    P<CVariantMap> getMap(int32_t index, const P<CVariantMap>& defaultMap) const;

    // The elements' texts joined with ", ", without brackets; a null element reads "null".
    String toText() const override;
    // Every element is cloned, in order.
    P<IVariant> clone() const override;

private:
    // Grown by doubling: parsed arrays arrive one element at a time and may hold millions.
    P<TSimpleArray<P<IBase>>> elements;
};

}  // namespace zimra
