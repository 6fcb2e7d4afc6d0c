// The errors about one object: their message names the object, or its class, through objectDescription.
#pragma once

#include <typeinfo>

#include "zimra/CError.h"

namespace zimra {

class CObjectError : public CError {
public:
    // object and type may be null; without a type the object's own class counts. A null message becomes the
    // object description itself; otherwise every "%OBJECTDESC%" in it is replaced by the description.
    CObjectError(const IBase* object, const std::type_info* type, const String& message);

    // "object: " and the object's toString, "object class: " and the type name, or "unknown object".
    String getObjectDescription() const { return objectDescription; }

private:
    String objectDescription;
};

}  // namespace zimra
