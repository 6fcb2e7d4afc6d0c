// The error of an argument that a method cannot accept.
#include "zimra/CInvalidArgError.h"

#include "MessageText.h"

namespace zimra {

CInvalidArgError::CInvalidArgError(const String& argumentName, const String& methodName, const IBase* object,
                                   const std::type_info* type)
    : CObjectError(object, type, String()), methodName(methodName), argumentName(argumentName) {
    setMessage(fromUTF8(
        "An invalid argument was passed to method '" +
        (methodName->isEmpty() ? std::string("unspecified method") : detail::utf8Of(methodName)) + "' of '" +
        detail::utf8Of(getObjectDescription()) + "': " +
        (argumentName->isEmpty() ? std::string("unspecified argument") : detail::utf8Of(argumentName))));
}

}  // namespace zimra
