// The double-precision number variant.
#pragma once

#include <cstdint>

#include "zimra/CVariant.h"
#include "zimra/String.h"

namespace zimra {

class CVariantDouble : public CVariant<double> {
public:
    explicit CVariantDouble(double value) : CVariant<double>(value) {}

    String toText() const override;
    P<IVariant> clone() const override;
};

}  // namespace zimra
