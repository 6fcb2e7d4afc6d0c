// The enumerator over nothing.
#include "zimra/CEmptyEnum.h"

#include "zimra/CEndOfEnumError.h"

namespace zimra {

P<IBase> CEmptyEnum::next() {
    throw CEndOfEnumError(this);
}

PC<IBase> CEmptyEnum::nextConst() {
    throw CEndOfEnumError(this);
}

}  // namespace zimra
