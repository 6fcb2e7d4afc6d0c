// The error of a change to an object that cannot be changed.
#include "zimra/CReadOnlyError.h"

#include "MessageText.h"

namespace zimra {

CReadOnlyError::CReadOnlyError(const String& name)
    : CError(fromUTF8("The object " + detail::utf8Of(name) + " is read-only and cannot be changed."), String(u"")) {}

}  // namespace zimra
