// The record of a remote-call object variable: name, then the object element.
#include "zimra/CRemoteVarObject.h"

#include "zimra/CAbortedError.h"
#include "zimra/CFinishedError.h"
#include "zimra/CRemoteException.h"
#include "zimra/CStreamError.h"
#include "zimra/IDataInStream.h"
#include "zimra/IDataOutStream.h"

namespace zimra {

CRemoteVarObject::CRemoteVarObject(const String& name, const P<ISerializable>& object)
    : CRemoteVar(name), value(object), readTarget(object) {}

void CRemoteVarObject::setObject(const P<ISerializable>& object) {
    value = object;
    if (!readTarget && object)
        readTarget = object;
}

void CRemoteVarObject::serialize(IDataOutStream& out) const {
    writeName(out);
    out.writeObject(value.get());
}

bool CRemoteVarObject::deserialize(IDataInStream& in) {
    readName(in);
    try {
        value = in.readObject(readTarget.get());
    } catch (const CRemoteException&) {
        throw;
    } catch (const CStreamError&) {
        // A broken or closed stream is the connection's failure, not the object's.
        throw;
    } catch (const CFinishedError&) {
        throw;
    } catch (const CAbortedError&) {
        throw;
    } catch (const CException& error) {
        throw CRemoteException(String("Error reading ") + getName() + String(":") + error.getMessage());
    }
    return true;
}

}  // namespace zimra
