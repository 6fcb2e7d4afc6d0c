// The array variant: variants in the order they were added.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "zimra/CArray.h"
#include "zimra/CObject.h"
#include "zimra/IVariant.h"
#include "zimra/InPlaceAllocator.h"

namespace zimra {

class CVariantMap;

class CVariantArray : public CObject, public virtual IVariant {
public:
    CVariantArray();
    CVariantArray(const CVariantArray&) = delete;
    CVariantArray& operator=(const CVariantArray&) = delete;

    // Takes a reference; null is kept as a null element.
    void add(const P<IVariant>& variant);
    void add(P<IVariant>&& variant);
    int32_t size() const;
    // Null when the element is not a variant or the index lies outside the array.
    P<IVariant> get(int32_t index) const;
    // Calls visit(element) for every element in order, as get would answer it, without taking references;
    // the array must not change meanwhile.
    template <class Visit>
    void forEach(Visit&& visit) const {
        for (const P<IVariant>& element : elements)
            visit(elementAsVariant(element.get()));
    }
    // The element when it is a map, else the default.
    P<CVariantMap> getMap(int32_t index, const P<CVariantMap>& defaultMap) const;

    // The elements' texts joined with ", ", without brackets; a null element reads "null".
    String toText() const override;
    // Every element is cloned, in order.
    P<IVariant> clone() const override;

private:
    // The parser fills parsed arrays whole, at their final size.
    friend class CJsonParser;
    friend class CObjectArena;
    // The printer tells the kind of each element once, from the element itself.
    friend class CJsonPrinter;

    // A parsed array whose elements fit the room its arena gave it behind the array.
    CVariantArray(P<IVariant>* room, size_t count);

    // The element as the framework's casts answer it as a variant (null when they refuse it).
    static const IVariant* elementAsVariant(const IVariant* element);

    // Grown by doubling: parsed arrays arrive one element at a time and may hold millions. Kept in the
    // object, so that an empty array costs no further allocation.
    std::vector<P<IVariant>, InPlaceAllocator<P<IVariant>>> elements;
};

}  // namespace zimra
