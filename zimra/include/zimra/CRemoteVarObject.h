// A remote-call variable holding a serialisable object (or none): its record is the name and the object.
#pragma once

#include "zimra/CRemoteVar.h"
#include "zimra/ISerializable.h"
#include "zimra/P.h"

namespace zimra {

// The value is what is written and, after a read, what holds the object; the read target is the object into
// which incoming data is read. A non-null object arriving without a read target fails the read.
class CRemoteVarObject : public CRemoteVar {
public:
    explicit CRemoteVarObject(const String& name, const P<ISerializable>& object = nullptr);

    P<ISerializable> getValue() const { return value; }
    P<ISerializable> getReadTarget() const { return readTarget; }
    // Makes the object the value; a non-null object also becomes the read target when there is none yet.
    void setObject(const P<ISerializable>& object);

    void serialize(IDataOutStream& out) const override;
    // A failure inside the object's fields becomes CRemoteException "Error reading NAME:" + its message;
    // stream errors pass unchanged.
    bool deserialize(IDataInStream& in) override;

private:
    P<ISerializable> value;
    P<ISerializable> readTarget;
};

}  // namespace zimra
