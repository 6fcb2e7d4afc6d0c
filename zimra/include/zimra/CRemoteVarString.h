// A remote-call variable holding a text: its record is the name and the text.
#pragma once

#include "zimra/CRemoteVar.h"

namespace zimra {

class CRemoteVarString : public CRemoteVar {
public:
    explicit CRemoteVarString(const String& name, const String& value = String(""));

    String getValue() const { return value; }
    void setValue(const String& newValue) { value = newValue; }

    void serialize(IDataOutStream& out) const override;
    bool deserialize(IDataInStream& in) override;

private:
    String value;
};

}  // namespace zimra
