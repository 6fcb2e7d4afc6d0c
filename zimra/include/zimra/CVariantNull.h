// The variant that stands for no value.
#pragma once

#include "zimra/CObject.h"
#include "zimra/IVariant.h"

namespace zimra {

class CVariantNull : public CObject, public virtual IVariant {
public:
    // "null".
    String toText() const override;
    P<IVariant> clone() const override;
};

}  // namespace zimra
