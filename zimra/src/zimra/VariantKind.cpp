// The kind of a variant from its exact class.
#include "VariantKind.h"

#include <typeinfo>

#include "zimra/CVariantArray.h"
#include "zimra/CVariantBoolean.h"
#include "zimra/CVariantDouble.h"
#include "zimra/CVariantInt32.h"
#include "zimra/CVariantInt64.h"
#include "zimra/CVariantMap.h"
#include "zimra/CVariantNull.h"
#include "zimra/CVariantString.h"
#include "zimra/CVariantUInt64.h"
#include "zimra/Cast.h"

namespace zimra::variantkind {

namespace {

// Descriptors are compared by address: the framework's classes have one descriptor each, and a miss only
// sends the variant down the general path. The typed casts would compare class names on every miss.
template <class T>
const T* exactly(const IVariant* variant, const std::type_info& type) {
    // The whole object is a T, so the T lies at the whole object's address.
    return &type == &typeid(T) ? static_cast<const T*>(dynamic_cast<const void*>(variant)) : nullptr;
}

}  // namespace

Kind exactKindOf(const IVariant* variant, const void*& object) {
    const std::type_info& type = typeid(*variant);
    if ((object = exactly<CVariantMap>(variant, type)))
        return Kind::Map;
    if ((object = exactly<CVariantString>(variant, type)))
        return Kind::Text;
    if ((object = exactly<CVariantInt64>(variant, type)))
        return Kind::Int64;
    if ((object = exactly<CVariantArray>(variant, type)))
        return Kind::Array;
    if ((object = exactly<CVariantDouble>(variant, type)))
        return Kind::Double;
    if ((object = exactly<CVariantBoolean>(variant, type)))
        return Kind::Boolean;
    if ((object = exactly<CVariantNull>(variant, type)))
        return Kind::Null;
    if ((object = exactly<CVariantInt32>(variant, type)))
        return Kind::Int32;
    if ((object = exactly<CVariantUInt64>(variant, type)))
        return Kind::UInt64;
    return Kind::Other;
}

Kind kindOf(const IVariant* variant, const void*& object) {
    if (const Kind kind = exactKindOf(variant, object); kind != Kind::Other)
        return kind;
    if ((object = cast<CVariantMap>(variant)))
        return Kind::Map;
    if ((object = cast<CVariantArray>(variant)))
        return Kind::Array;
    if ((object = cast<CVariantString>(variant)))
        return Kind::Text;
    if ((object = cast<CVariantInt32>(variant)))
        return Kind::Int32;
    if ((object = cast<CVariantInt64>(variant)))
        return Kind::Int64;
    if ((object = cast<CVariantUInt64>(variant)))
        return Kind::UInt64;
    if ((object = cast<CVariantBoolean>(variant)))
        return Kind::Boolean;
    if ((object = cast<CVariantDouble>(variant)))
        return Kind::Double;
    if ((object = cast<CVariantNull>(variant)))
        return Kind::Null;
    return Kind::Other;
}

bool isOwnClass(const IVariant* variant) {
    const std::type_info& type = typeid(*variant);
    return &type == &typeid(CVariantMap) || &type == &typeid(CVariantString) || &type == &typeid(CVariantInt64) ||
           &type == &typeid(CVariantArray) || &type == &typeid(CVariantDouble) ||
           &type == &typeid(CVariantBoolean) || &type == &typeid(CVariantNull) || &type == &typeid(CVariantInt32) ||
           &type == &typeid(CVariantUInt64);
}

}  // namespace zimra::variantkind
