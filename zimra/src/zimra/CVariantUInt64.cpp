// The unsigned 64-bit integer variant.
#include "zimra/CVariantUInt64.h"

#include <string>

#include "ValueText.h"
#include "zimra/Create.h"

namespace zimra {

String CVariantUInt64::toText() const { return valuetext::fromUtf8(std::to_string(getValue())); }

P<IVariant> CVariantUInt64::clone() const { return create<CVariantUInt64>(getValue()); }

}  // namespace zimra
