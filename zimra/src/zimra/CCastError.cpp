// The error of a cast that must succeed.
#include "zimra/CCastError.h"

#include "MessageText.h"
#include "zimra/TypeName.h"

namespace zimra {

namespace {

String castMessage(const IBase* object, const std::type_info& target) {
    const std::string from = object ? getTypeName(typeid(*object)) : std::string("null");
    return fromUTF8("Error casting a '" + from + "' object to '" + getTypeName(target) + "'.");
}

}  // namespace

CCastError::CCastError(const IBase* object, const std::type_info& target)
    : CObjectError(object, nullptr, castMessage(object, target)) {
    setDescription(String("Cast error"));
}

}  // namespace zimra
