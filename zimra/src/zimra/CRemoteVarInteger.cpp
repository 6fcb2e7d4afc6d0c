// The record of a remote-call variable of kind Integer: name, then the value.
#include "zimra/CRemoteVarInteger.h"

#include "zimra/IDataInStream.h"
#include "zimra/IDataOutStream.h"

namespace zimra {

CRemoteVarInteger::CRemoteVarInteger(const String& name, int32_t value) : CRemoteVar(name), value(value) {}

void CRemoteVarInteger::serialize(IDataOutStream& out) const {
    writeName(out);
    out.writeInt32(value);
}

bool CRemoteVarInteger::deserialize(IDataInStream& in) {
    readName(in);
    value = in.readInt32();
    return true;
}

}  // namespace zimra
