// The flag variant.
#include "zimra/CVariantBoolean.h"

#include "zimra/Create.h"

namespace zimra {

String CVariantBoolean::toText() const { return String(getValue() ? "true" : "false"); }

P<IVariant> CVariantBoolean::clone() const { return create<CVariantBoolean>(getValue()); }

}  // namespace zimra
