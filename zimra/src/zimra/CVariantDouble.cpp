// The double-precision number variant.
#include "zimra/CVariantDouble.h"

#include "zimra/Create.h"
#include "zimra/FloatText.h"

namespace zimra {

String CVariantDouble::toText() const { return fromDouble(getValue()); }

P<IVariant> CVariantDouble::clone() const { return create<CVariantDouble>(getValue()); }

}  // namespace zimra
