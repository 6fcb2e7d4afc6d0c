// The error of a method that an object does not implement.
#pragma once

#include <typeinfo>

#include "zimra/CObjectError.h"

namespace zimra {

class CMethodNotImplementedError : public CObjectError {
public:
    // An empty method name is written as "unspecified method".
    explicit CMethodNotImplementedError(const String& methodName, const IBase* object = nullptr,
                                        const std::type_info* type = nullptr);

    String getMethodName() const { return methodName; }

private:
    String methodName;
};

}  // namespace zimra
