// A remote-call variable holding a 64-bit integer: its record is the name and the value.
#pragma once

#include <cstdint>

#include "zimra/CRemoteVar.h"

namespace zimra {

class CRemoteVarInteger64 : public CRemoteVar {
public:
    explicit CRemoteVarInteger64(const String& name, int64_t value = 0);

    int64_t getValue() const { return value; }
    void setValue(int64_t newValue) { value = newValue; }

    void serialize(IDataOutStream& out) const override;
    bool deserialize(IDataInStream& in) override;

private:
    int64_t value;
};

}  // namespace zimra
