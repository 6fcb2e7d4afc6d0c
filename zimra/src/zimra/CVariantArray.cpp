// The array variant.
#include "zimra/CVariantArray.h"

#include <string>
#include <utility>

#include "ValueText.h"
#include "VariantKind.h"
#include "zimra/CVariantMap.h"
#include "zimra/Cast.h"
#include "zimra/Create.h"

namespace zimra {

CVariantArray::CVariantArray() = default;

CVariantArray::CVariantArray(P<IVariant>* room, size_t count)
    : elements(InPlaceAllocator<P<IVariant>>(room, count)) {}

void CVariantArray::add(const P<IVariant>& variant) { elements.push_back(variant); }

void CVariantArray::add(P<IVariant>&& variant) { elements.push_back(std::move(variant)); }

int32_t CVariantArray::size() const { return static_cast<int32_t>(elements.size()); }

const IVariant* CVariantArray::elementAsVariant(const IVariant* element) {
    if (!element || variantkind::isOwnClass(element))
        return element;
    return cast<IVariant>(static_cast<const IBase*>(element));
}

// Arrays often come from outside (parsed text), so an index beyond them is answered, not followed.
P<IVariant> CVariantArray::get(int32_t index) const {
    if (index < 0 || index >= size())
        return nullptr;
    return P<IVariant>(const_cast<IVariant*>(elementAsVariant(elements[static_cast<size_t>(index)].get())));
}

P<CVariantMap> CVariantArray::getMap(int32_t index, const P<CVariantMap>& defaultMap) const {
    if (index < 0 || index >= size())
        return defaultMap;
    CVariantMap* map = cast<CVariantMap>(static_cast<IBase*>(elements[static_cast<size_t>(index)].get()));
    return map ? P<CVariantMap>(map) : defaultMap;
}

String CVariantArray::toText() const {
    std::u16string text;
    bool first = true;
    forEach([&](const IVariant* element) {
        if (!first)
            text += u", ";
        first = false;
        text += element ? valuetext::toU16(element->toText()) : std::u16string(u"null");
    });
    return valuetext::fromU16(text);
}

P<IVariant> CVariantArray::clone() const {
    P<CVariantArray> copy = create<CVariantArray>();
    copy->elements.reserve(elements.size());
    forEach([&](const IVariant* element) { copy->add(element ? element->clone() : P<IVariant>()); });
    return copy;
}

}  // namespace zimra
