// The kind of a variant found from its exact class, for the code that walks whole variant trees.
#pragma once

#include "zimra/IVariant.h"

namespace zimra::variantkind {

enum class Kind { Map, Array, Text, Int32, Int64, UInt64, Boolean, Double, Null, Other };

// The kind, and the object as the class of that kind. The framework's own classes are recognised by their
// type descriptor; any other class (a subclass, a delegate, an aggregate) by the framework's casts, tried in
// the order map, array, string, 32-bit, 64-bit, unsigned 64-bit, flag, double, null.
Kind kindOf(const IVariant* variant, const void*& object);

// The kind when the variant's exact class is one of the framework's own, else Kind::Other.
Kind exactKindOf(const IVariant* variant, const void*& object);

// Whether the variant's exact class is one of the framework's own, for which every cast to IVariant
// answers the variant itself.
bool isOwnClass(const IVariant* variant);

}  // namespace zimra::variantkind
