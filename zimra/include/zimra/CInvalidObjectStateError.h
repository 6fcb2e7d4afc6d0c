// The error of a call that the object's present state forbids.
#pragma once

#include <string>
#include <typeinfo>

#include "zimra/CException.h"
#include "zimra/TypeName.h"

namespace zimra {

class CInvalidObjectStateError : public CException {
public:
    explicit CInvalidObjectStateError(const std::string& state, const IBase* object = nullptr)
        : CException("The object is in an invalid state (" + describe(object) + "): " + state + ".",
                     "Object error") {}

private:
    static std::string describe(const IBase* object) {
        return object ? "object: " + getTypeName(typeid(*object)) + " object" : std::string("unknown object");
    }
};

}  // namespace zimra
