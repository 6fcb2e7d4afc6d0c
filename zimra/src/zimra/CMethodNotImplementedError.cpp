// The error of a method that an object does not implement.
#include "zimra/CMethodNotImplementedError.h"

#include "MessageText.h"

namespace zimra {

CMethodNotImplementedError::CMethodNotImplementedError(const String& methodName, const IBase* object,
                                                       const std::type_info* type)
    : CObjectError(object, type, String()), methodName(methodName) {
    setMessage(fromUTF8(
        "Method not implemented (" + detail::utf8Of(getObjectDescription()) + "): " +
        (methodName->isEmpty() ? std::string("unspecified method") : detail::utf8Of(methodName)) + "."));
}

}  // namespace zimra
