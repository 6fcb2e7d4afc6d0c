// The record of a remote-call text variable: name, then the text.
#include "zimra/CRemoteVarString.h"

#include "zimra/IDataInStream.h"
#include "zimra/IDataOutStream.h"

namespace zimra {

CRemoteVarString::CRemoteVarString(const String& name, const String& value) : CRemoteVar(name), value(value) {}

void CRemoteVarString::serialize(IDataOutStream& out) const {
    writeName(out);
    out.writeString(value);
}

bool CRemoteVarString::deserialize(IDataInStream& in) {
    readName(in);
    value = readText(in);
    return true;
}

}  // namespace zimra
