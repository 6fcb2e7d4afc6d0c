// The default describing text of framework objects.
#include "zimra/CObject.h"

#include <string>
#include <typeinfo>

#include "zimra/StringConversion.h"
#include "zimra/TypeName.h"

namespace zimra {

String CObject::toString() const {
    const std::string text = getTypeName(typeid(*this)) + " object";
    return fromUTF8(text.data(), static_cast<int32_t>(text.size()));
}

}  // namespace zimra
