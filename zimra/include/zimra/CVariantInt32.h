// The 32-bit signed integer variant.
#pragma once

#include <cstdint>

#include "zimra/CVariant.h"
#include "zimra/String.h"

namespace zimra {

class CVariantInt32 : public CVariant<int32_t> {
public:
    explicit CVariantInt32(int32_t value) : CVariant<int32_t>(value) {}

    String toText() const override;
    P<IVariant> clone() const override;
};

}  // namespace zimra
