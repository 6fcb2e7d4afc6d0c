// A remote-call variable holding a URI (or none): its record is the URI alone, without a name.
#pragma once

#include "zimra/CRemoteVar.h"
#include "zimra/IURI.h"
#include "zimra/P.h"

namespace zimra {

class CRemoteVarURI : public CRemoteVar {
public:
    explicit CRemoteVarURI(const String& name, const P<IURI>& value = nullptr);

    P<IURI> getValue() const { return value; }
    void setValue(const P<IURI>& newValue) { value = newValue; }

    void serialize(IDataOutStream& out) const override;
    // Reads the URI element only: the record carries no name to check.
    bool deserialize(IDataInStream& in) override;

private:
    P<IURI> value;
};

}  // namespace zimra
