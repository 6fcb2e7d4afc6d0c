// The record of a remote-call variable of kind Bool: name, then the value.
#include "zimra/CRemoteVarBool.h"

#include "zimra/IDataInStream.h"
#include "zimra/IDataOutStream.h"

namespace zimra {

CRemoteVarBool::CRemoteVarBool(const String& name, bool value) : CRemoteVar(name), value(value) {}

void CRemoteVarBool::serialize(IDataOutStream& out) const {
    writeName(out);
    out.writeBool(value);
}

bool CRemoteVarBool::deserialize(IDataInStream& in) {
    readName(in);
    value = in.readBool();
    return true;
}

}  // namespace zimra
