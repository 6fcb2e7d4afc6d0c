// The flag variant.
#pragma once

#include <cstdint>

#include "zimra/CVariant.h"
#include "zimra/String.h"

namespace zimra {

class CVariantBoolean : public CVariant<bool> {
public:
    explicit CVariantBoolean(bool value) : CVariant<bool>(value) {}

    String toText() const override;
    P<IVariant> clone() const override;
};

}  // namespace zimra
