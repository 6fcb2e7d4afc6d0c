// The 32-bit signed integer variant.
#include "zimra/CVariantInt32.h"

#include <string>

#include "ValueText.h"
#include "zimra/Create.h"

namespace zimra {

String CVariantInt32::toText() const { return valuetext::fromUtf8(std::to_string(getValue())); }

P<IVariant> CVariantInt32::clone() const { return create<CVariantInt32>(getValue()); }

}  // namespace zimra
