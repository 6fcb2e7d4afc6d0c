// The string variant.
#include "zimra/CVariantString.h"

#include "zimra/Create.h"

namespace zimra {

String CVariantString::toText() const { return getValue(); }

// Strings never change, so the copy shares the text.
P<IVariant> CVariantString::clone() const { return create<CVariantString>(getValue()); }

}  // namespace zimra
