// The error of a cast that must succeed: the object is not of the wanted type.
#pragma once

#include <typeinfo>

#include "zimra/CObjectError.h"

namespace zimra {

class CCastError : public CObjectError {
public:
    // The message names the object's dynamic type and the target type.
    CCastError(const IBase* object, const std::type_info& target);
};

}  // namespace zimra
