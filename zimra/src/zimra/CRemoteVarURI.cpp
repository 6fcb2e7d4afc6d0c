// The record of a remote-call URI variable: the URI element alone.
#include "zimra/CRemoteVarURI.h"

#include "zimra/CRemoteException.h"
#include "zimra/CURI.h"
#include "zimra/Create.h"
#include "zimra/IDataInStream.h"
#include "zimra/IDataOutStream.h"

namespace zimra {

CRemoteVarURI::CRemoteVarURI(const String& name, const P<IURI>& value) : CRemoteVar(name), value(value) {}

void CRemoteVarURI::serialize(IDataOutStream& out) const { out.writeURI(value.get()); }

bool CRemoteVarURI::deserialize(IDataInStream& in) {
    if (in.readBool()) {
        value = nullptr;
        return true;
    }
    // The text goes through the bounded reader rather than the data stream's own, so that a hostile
    // length is refused before it is waited for.
    const String text = readText(in);
    value = create<CURI>(text);
    return true;
}

}  // namespace zimra
