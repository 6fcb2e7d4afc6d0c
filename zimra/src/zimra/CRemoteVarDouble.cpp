// The record of a remote-call variable of kind Double: name, then the value.
#include "zimra/CRemoteVarDouble.h"

#include "zimra/IDataInStream.h"
#include "zimra/IDataOutStream.h"

namespace zimra {

CRemoteVarDouble::CRemoteVarDouble(const String& name, double value) : CRemoteVar(name), value(value) {}

void CRemoteVarDouble::serialize(IDataOutStream& out) const {
    writeName(out);
    out.writeDouble(value);
}

bool CRemoteVarDouble::deserialize(IDataInStream& in) {
    readName(in);
    value = in.readDouble();
    return true;
}

}  // namespace zimra
