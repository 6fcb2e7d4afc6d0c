// The error of a call that the object's present state forbids.
#include "zimra/CInvalidObjectStateError.h"

#include "MessageText.h"

namespace zimra {

CInvalidObjectStateError::CInvalidObjectStateError(const String& state, const IBase* object,
                                                   const std::type_info* type)
    : CObjectError(object, type, String()), state(state) {
    setMessage(fromUTF8("The object is in an invalid state (" + detail::utf8Of(getObjectDescription()) +
                                    "): " + detail::utf8Of(state) + "."));
}

}  // namespace zimra
