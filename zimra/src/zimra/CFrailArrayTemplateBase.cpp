// The untyped core of the listener lists and its walk.
#include "zimra/CFrailArrayTemplateBase.h"

#include "zimra/CEndOfEnumError.h"
#include "zimra/Create.h"

namespace zimra {

PFrail<IBase> CFrailArrayTemplateBase::CFrailEnum::next() {
    if (index >= entries->getCount())
        throw CEndOfEnumError(this);
    return entries->get(index++);
}

CFrailArrayTemplateBase::CFrailArrayTemplateBase() : entries(create<Storage>(Storage::kDefaultGrowthStep)) {}

P<IFrailEnum> CFrailArrayTemplateBase::createEnum() const {
    return create<CFrailEnum>(entries);
}

}  // namespace zimra
