// A remote-call variable holding a double-precision number: its record is the name and the value.
#pragma once

#include <cstdint>

#include "zimra/CRemoteVar.h"

namespace zimra {

class CRemoteVarDouble : public CRemoteVar {
public:
    explicit CRemoteVarDouble(const String& name, double value = 0.0);

    double getValue() const { return value; }
    void setValue(double newValue) { value = newValue; }

    void serialize(IDataOutStream& out) const override;
    bool deserialize(IDataInStream& in) override;

private:
    double value;
};

}  // namespace zimra
