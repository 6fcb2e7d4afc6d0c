// The array variant.
#include "zimra/CVariantArray.h"

#include <string>

#include "ValueText.h"
#include "zimra/CVariantMap.h"
#include "zimra/Cast.h"
#include "zimra/Create.h"

namespace zimra {

CVariantArray::CVariantArray() : elements(create<TSimpleArray<P<IBase>>>()) {}

void CVariantArray::add(const P<IVariant>& variant) { elements->appendDoubling(P<IBase>(variant)); }

int32_t CVariantArray::size() const { return elements->getCount(); }

// Arrays often come from outside (parsed text), so an index beyond them is answered, not followed.
P<IVariant> CVariantArray::get(int32_t index) const {
    if (index < 0 || index >= elements->getCount())
        return nullptr;
    return P<IVariant>(cast<IVariant>(elements->get(index).get()));
}

P<CVariantMap> CVariantArray::getMap(int32_t index, const P<CVariantMap>& defaultMap) const {
    if (index < 0 || index >= elements->getCount())
        return defaultMap;
    CVariantMap* map = cast<CVariantMap>(elements->get(index).get());
    return map ? P<CVariantMap>(map) : defaultMap;
}

String CVariantArray::toText() const {
    std::u16string text;
    const int32_t count = elements->getCount();
    for (int32_t i = 0; i < count; ++i) {
        if (i > 0)
            text += u", ";
        const IVariant* element = cast<IVariant>(elements->get(i).get());
        text += element ? valuetext::toU16(element->toText()) : std::u16string(u"null");
    }
    return valuetext::fromU16(text);
}

P<IVariant> CVariantArray::clone() const {
    P<CVariantArray> copy = create<CVariantArray>();
    const int32_t count = elements->getCount();
    for (int32_t i = 0; i < count; ++i) {
        const IVariant* element = cast<IVariant>(elements->get(i).get());
        copy->add(element ? element->clone() : P<IVariant>());
    }
    return copy;
}

}  // namespace zimra
