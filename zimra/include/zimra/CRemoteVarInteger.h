// A remote-call variable holding a 32-bit integer: its record is the name and the value.
#pragma once

#include <cstdint>

#include "zimra/CRemoteVar.h"

namespace zimra {

class CRemoteVarInteger : public CRemoteVar {
public:
    explicit CRemoteVarInteger(const String& name, int32_t value = 0);

    int32_t getValue() const { return value; }
    void setValue(int32_t newValue) { value = newValue; }

    void serialize(IDataOutStream& out) const override;
    bool deserialize(IDataInStream& in) override;

private:
    int32_t value;
};

}  // namespace zimra
