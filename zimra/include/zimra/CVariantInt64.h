// The 64-bit signed integer variant.
#pragma once

#include <cstdint>

#include "zimra/CVariant.h"
#include "zimra/String.h"

namespace zimra {

class CVariantInt64 : public CVariant<int64_t> {
public:
    explicit CVariantInt64(int64_t value) : CVariant<int64_t>(value) {}

    String toText() const override;
    P<IVariant> clone() const override;
};

}  // namespace zimra
