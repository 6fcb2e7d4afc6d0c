// The array of strong pointers to read-only objects and its enumerator.
#include "zimra/CConstArray.h"

#include <utility>
#include <vector>

#include "zimra/CEndOfEnumError.h"
#include "zimra/Create.h"

namespace zimra {

PC<IBase> CConstArray::CConstEnum::nextConst() {
    if (index >= storage->getCount())
        throw CEndOfEnumError(this);
    return storage->get(index++);
}

CConstArray::CConstArray() : storage(create<Storage>(Storage::kDefaultGrowthStep)) {}

void CConstArray::add(const PC<IBase>& item) {
    storage->append(item);
}

void CConstArray::addAll(IConstEnum& elements) {
    insertAll(-1, elements);
}

void CConstArray::insert(int32_t position, const PC<IBase>& item) {
    if (position == -1)
        position = storage->getCount();
    storage->makeRoom(position, 1);
    storage->set(position, item);
}

void CConstArray::addAll(const IConstArray& elements) {
    insertAll(-1, elements);
}

void CConstArray::insertItems(int32_t position, std::vector<PC<IBase>>& items) {
    const int32_t oldCount = storage->getCount();
    if (position == -1)
        position = oldCount;
    const int32_t n = static_cast<int32_t>(items.size());
    storage->setCount(oldCount + n);
    storage->moveRange(position + n, position, oldCount - position);
    for (int32_t i = 0; i < n; ++i)
        storage->set(position + i, std::move(items[static_cast<size_t>(i)]));
}

void CConstArray::insertAll(int32_t position, IConstEnum& elements) {
    // An enumerator that fails half way (one whose count promises more than it yields) must not leave
    // empty slots behind, so everything is read before the array changes.
    std::vector<PC<IBase>> items;
    const int32_t n = elements.getCount();
    if (n == -1) {
        while (elements.hasMoreElements())
            items.push_back(elements.nextConst());
    } else {
        items.reserve(static_cast<size_t>(n > 0 ? n : 0));
        for (int32_t i = 0; i < n; ++i)
            items.push_back(elements.nextConst());
    }
    insertItems(position, items);
}

void CConstArray::insertAll(int32_t position, const IConstArray& elements) {
    // Read the source first: it may be this very array.
    std::vector<PC<IBase>> items;
    const int32_t n = elements.getCount();
    items.reserve(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i)
        items.push_back(elements.get(i));
    insertItems(position, items);
}

int32_t CConstArray::positionOf(const IBase* existing) const {
    const int32_t index = indexOf(existing);
    return index == -1 ? storage->getCount() : index;
}

void CConstArray::insertBefore(const IBase* existing, const PC<IBase>& item) {
    insert(positionOf(existing), item);
}

void CConstArray::insertAllBefore(const IBase* existing, IConstEnum& elements) {
    insertAll(positionOf(existing), elements);
}

void CConstArray::insertAllBefore(const IBase* existing, const IConstArray& elements) {
    insertAll(positionOf(existing), elements);
}

bool CConstArray::remove(const IBase* item) {
    return storage->removeFirst(item);
}

void CConstArray::removeAt(int32_t index) {
    storage->removeAt(index);
}

void CConstArray::removeAll(IConstEnum& elements) {
    while (elements.hasMoreElements())
        remove(elements.nextConst().get());
}

void CConstArray::removeAll(const IConstArray& elements) {
    // Copied first: removing from this very array must still visit every element it held.
    std::vector<PC<IBase>> items;
    for (int32_t i = 0; i < elements.getCount(); ++i)
        items.push_back(elements.get(i));
    for (auto item = items.rbegin(); item != items.rend(); ++item)
        remove(item->get());
}

void CConstArray::clear() {
    storage->clear();
}

void CConstArray::place(int32_t position, const PC<IBase>& item) {
    const int32_t index = indexOf(item.get());
    if (index == -1)
        insert(position, item);
    else
        move(position, index);
}

void CConstArray::move(int32_t position, int32_t index) {
    storage->makeRoom(position, 1);
    if (index >= position)
        ++index;
    storage->set(position, storage->get(index));
    storage->removeAt(index);
}

int32_t CConstArray::indexOf(const IBase* item) const {
    return storage->indexOfObject(item);
}

int32_t CConstArray::indexOf(int32_t start, const IBase* item) const {
    return storage->indexOfObject(item, start);
}

int32_t CConstArray::getCount() const {
    return storage->getCount();
}

void CConstArray::setCount(int32_t n) {
    storage->setCount(n);
}

int32_t CConstArray::getSize() const {
    return storage->getCount();
}

PC<IBase> CConstArray::get(int32_t index) const {
    return storage->get(index);
}

void CConstArray::set(int32_t index, const PC<IBase>& item) {
    storage->set(index, item);
}

P<IConstEnum> CConstArray::createEnum() const {
    return create<CConstEnum>(storage);
}

bool CConstArray::contains(const IBase* item) const {
    return indexOf(item) != -1;
}

bool CConstArray::isEmpty() const {
    return storage->getCount() == 0;
}

void CConstArray::removeAll() {
    storage->clear();
}

void CConstArray::trim() {
    if (storage->getCount() < storage->getCapacity())
        storage->setCapacity(storage->getCount());
}

PC<IBase> CConstArray::getConst(int32_t index) const {
    return storage->get(index);
}

void CConstArray::sortBy(CompareFunction compare, void* userValue) {
    storage->sort([&](const PC<IBase>& a, const PC<IBase>& b) { return compare(&a, &b, userValue); });
}

void CConstArray::sort(bool ascending) {
    if (ascending)
        storage->sort(compareAscending<PC<IBase>>);
    else
        storage->sort(compareDescending<PC<IBase>>);
}

}  // namespace zimra
