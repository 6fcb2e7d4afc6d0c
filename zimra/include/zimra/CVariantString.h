// The string variant.
#pragma once

#include <cstdint>
#include <utility>

#include "zimra/CVariant.h"
#include "zimra/String.h"

namespace zimra {

class CVariantString : public CVariant<String> {
public:
    explicit CVariantString(const String& value) : CVariant<String>(value) {}
    explicit CVariantString(String&& value) : CVariant<String>(std::move(value)) {}

    String toText() const override;
    P<IVariant> clone() const override;
};

}  // namespace zimra
