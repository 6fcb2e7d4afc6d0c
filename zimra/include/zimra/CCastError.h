// The error of a cast that must succeed: the object is not of the wanted type.
#pragma once

#include <typeinfo>

#include "zimra/CException.h"
#include "zimra/TypeName.h"

namespace zimra {

class CCastError : public CException {
public:
    CCastError(const IBase* object, const std::type_info& target)
        : CException("Error casting a '" + (object ? getTypeName(typeid(*object)) : std::string("null")) +
                         "' object to '" + getTypeName(target) + "'.",
                     "Cast error") {}
};

}  // namespace zimra
