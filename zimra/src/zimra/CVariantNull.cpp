// The variant that stands for no value.
#include "zimra/CVariantNull.h"

#include "zimra/Create.h"

namespace zimra {

String CVariantNull::toText() const { return String("null"); }

P<IVariant> CVariantNull::clone() const { return create<CVariantNull>(); }

}  // namespace zimra
