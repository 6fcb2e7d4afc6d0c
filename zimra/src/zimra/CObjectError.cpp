// The errors about one object and the text that describes that object.
#include "zimra/CObjectError.h"

#include "MessageText.h"
#include "zimra/TypeName.h"

namespace zimra {

namespace {

String describe(const IBase* object, const std::type_info* type) {
    if (object)
        return fromUTF8("object: " + detail::utf8Of(object->toString()));
    if (type)
        return fromUTF8("object class: " + getTypeName(*type));
    return String("unknown object");
}

}  // namespace

CObjectError::CObjectError(const IBase* object, const std::type_info* type, const String& message)
    : CError(String(""), String("Object error")), objectDescription(describe(object, type)) {
    setMessage(message->isNull() ? objectDescription : detail::replaceAll(message, "%OBJECTDESC%", objectDescription));
}

}  // namespace zimra
