// A remote-call variable holding a truth value: its record is the name and the value.
#pragma once

#include <cstdint>

#include "zimra/CRemoteVar.h"

namespace zimra {

class CRemoteVarBool : public CRemoteVar {
public:
    explicit CRemoteVarBool(const String& name, bool value = false);

    bool getValue() const { return value; }
    void setValue(bool newValue) { value = newValue; }

    void serialize(IDataOutStream& out) const override;
    bool deserialize(IDataInStream& in) override;

private:
    bool value;
};

}  // namespace zimra
