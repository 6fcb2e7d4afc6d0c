// The string variant.
#pragma once

#include <cstdint>

#include "zimra/CVariant.h"
#include "zimra/String.h"

namespace zimra {

class CVariantString : public CVariant<String> {
public:
    explicit CVariantString(const String& value) : CVariant<String>(value) {}

    String toText() const override;
    P<IVariant> clone() const override;
};

}  // namespace zimra
