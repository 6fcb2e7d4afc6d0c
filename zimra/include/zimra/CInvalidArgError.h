// The error of an argument that a method cannot accept.
#pragma once

#include <typeinfo>

#include "zimra/CObjectError.h"

namespace zimra {

class CInvalidArgError : public CObjectError {
public:
    // Empty names are written as "unspecified argument" and "unspecified method".
    CInvalidArgError(const String& argumentName, const String& methodName, const IBase* object = nullptr,
                     const std::type_info* type = nullptr);

    String getMethodName() const { return methodName; }
    String getArgumentName() const { return argumentName; }

private:
    String methodName;
    String argumentName;
};

}  // namespace zimra
