// An object that writes its fields to a data stream and reads them back.
#pragma once

#include "zimra/IBase.h"

namespace zimra {

class IDataInStream;
class IDataOutStream;

class ISerializable : public virtual IBase {
public:
    virtual void serialize(IDataOutStream& out) const = 0;
    // Reads the fields into this existing object, in the order serialize wrote them.
    virtual bool deserialize(IDataInStream& in) = 0;
};

}  // namespace zimra
