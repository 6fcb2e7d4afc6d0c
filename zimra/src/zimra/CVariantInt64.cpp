// The 64-bit signed integer variant.
#include "zimra/CVariantInt64.h"

#include <string>

#include "ValueText.h"
#include "zimra/Create.h"

namespace zimra {

String CVariantInt64::toText() const { return valuetext::fromUtf8(std::to_string(getValue())); }

P<IVariant> CVariantInt64::clone() const { return create<CVariantInt64>(getValue()); }

}  // namespace zimra
