// The error of a call that the object's present state forbids.
#pragma once

#include <typeinfo>

#include "zimra/CObjectError.h"

namespace zimra {

class CInvalidObjectStateError : public CObjectError {
public:
    explicit CInvalidObjectStateError(const String& state, const IBase* object = nullptr,
                                      const std::type_info* type = nullptr);

    String getState() const { return state; }

private:
    String state;
};

}  // namespace zimra
