// The record of a remote-call variable of kind Integer64: name, then the value.
#include "zimra/CRemoteVarInteger64.h"

#include "zimra/IDataInStream.h"
#include "zimra/IDataOutStream.h"

namespace zimra {

CRemoteVarInteger64::CRemoteVarInteger64(const String& name, int64_t value) : CRemoteVar(name), value(value) {}

void CRemoteVarInteger64::serialize(IDataOutStream& out) const {
    writeName(out);
    out.writeInt64(value);
}

bool CRemoteVarInteger64::deserialize(IDataInStream& in) {
    readName(in);
    value = in.readInt64();
    return true;
}

}  // namespace zimra
