// The unsigned 64-bit integer variant.
#pragma once

#include <cstdint>

#include "zimra/CVariant.h"
#include "zimra/String.h"

namespace zimra {

// Nothing in the framework creates one; printers write it like the signed 64-bit variant.
class CVariantUInt64 : public CVariant<uint64_t> {
public:
    explicit CVariantUInt64(uint64_t value) : CVariant<uint64_t>(value) {}

    String toText() const override;
    P<IVariant> clone() const override;
};

}  // namespace zimra
