// The array of strong pointers to objects and its enumerators.
#include "zimra/CArray.h"

#include <utility>

#include "zimra/CEndOfEnumError.h"
#include "zimra/Create.h"

namespace zimra {

CArray::CConstEnum::CConstEnum(const P<Storage>& storage, bool reverse)
    : storage(storage), index(reverse ? storage->getCount() - 1 : 0), reverse(reverse) {}

bool CArray::CConstEnum::hasMoreElements() {
    return index >= 0 && index < storage->getCount();
}

void CArray::CConstEnum::reset() {
    index = reverse ? storage->getCount() - 1 : 0;
}

P<IBase> CArray::CConstEnum::step() {
    // Both bounds are checked: the array may have shrunk under a live enumerator, and a reverse walk must
    // not read a slot beyond the count.
    if (!hasMoreElements())
        throw CEndOfEnumError(this);
    P<IBase> item = storage->get(index);
    index += reverse ? -1 : 1;
    return item;
}

CArray::CArray(int32_t growthStep) : storage(create<Storage>(growthStep)) {}

void CArray::add(const P<IBase>& item) {
    storage->append(item);
}

void CArray::addAll(IEnum& elements) {
    insertAll(-1, elements);
}

void CArray::addAll(const IArray& elements) {
    insertAll(-1, elements);
}

void CArray::insert(int32_t index, const P<IBase>& item) {
    if (index == -1)
        index = storage->getCount();
    storage->makeRoom(index, 1);
    storage->set(index, item);
}

void CArray::insertItems(int32_t index, std::vector<P<IBase>>& items) {
    const int32_t oldCount = storage->getCount();
    if (index == -1)
        index = oldCount;
    const int32_t n = static_cast<int32_t>(items.size());
    storage->setCount(oldCount + n);
    storage->moveRange(index + n, index, oldCount - index);
    for (int32_t i = 0; i < n; ++i)
        storage->set(index + i, std::move(items[static_cast<size_t>(i)]));
}

void CArray::insertAll(int32_t index, IEnum& elements) {
    // An enumerator that fails half way (one whose count promises more than it yields) must not leave
    // empty slots behind, so everything is read before the array changes.
    std::vector<P<IBase>> items;
    const int32_t n = elements.getCount();
    if (n == -1) {
        while (elements.hasMoreElements())
            items.push_back(elements.next());
    } else {
        items.reserve(static_cast<size_t>(n > 0 ? n : 0));
        for (int32_t i = 0; i < n; ++i)
            items.push_back(elements.next());
    }
    insertItems(index, items);
}

void CArray::insertAll(int32_t index, const IArray& elements) {
    // Read the source first: it may be this very array.
    std::vector<P<IBase>> items;
    const int32_t n = elements.getCount();
    items.reserve(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i)
        items.emplace_back(elements.get(i));
    insertItems(index, items);
}

int32_t CArray::positionOf(const IBase* existing) const {
    const int32_t index = indexOf(existing);
    return index == -1 ? storage->getCount() : index;
}

void CArray::insertBefore(const IBase* existing, const P<IBase>& item) {
    insert(positionOf(existing), item);
}

void CArray::insertAllBefore(const IBase* existing, IEnum& elements) {
    insertAll(positionOf(existing), elements);
}

void CArray::insertAllBefore(const IBase* existing, const IArray& elements) {
    insertAll(positionOf(existing), elements);
}

bool CArray::remove(const IBase* item) {
    return storage->removeFirst(item);
}

void CArray::removeAt(int32_t index) {
    storage->removeAt(index);
}

void CArray::removeAll(IEnum& elements) {
    while (elements.hasMoreElements())
        remove(elements.next().get());
}

void CArray::removeAll(const IArray& elements) {
    // Copied first: removing from this very array must still visit every element it held.
    std::vector<P<IBase>> items;
    for (int32_t i = 0; i < elements.getCount(); ++i)
        items.emplace_back(elements.get(i));
    for (auto item = items.rbegin(); item != items.rend(); ++item)
        remove(item->get());
}

void CArray::clear() {
    storage->clear();
}

void CArray::insertOrMove(int32_t index, const P<IBase>& item) {
    const int32_t found = indexOf(item.get());
    if (found == -1)
        insert(index, item);
    else
        move(index, found);
}

void CArray::move(int32_t to, int32_t from) {
    storage->makeRoom(to, 1);
    if (from >= to)
        ++from;
    storage->set(to, storage->get(from));
    storage->removeAt(from);
}

int32_t CArray::indexOf(const IBase* item) const {
    return storage->indexOfObject(item);
}

int32_t CArray::indexOf(int32_t start, const IBase* item) const {
    return storage->indexOfObject(item, start);
}

void CArray::setCount(int32_t n) {
    storage->setCount(n);
}

int32_t CArray::getCount() const {
    return storage->getCount();
}

IBase* CArray::get(int32_t index) const {
    return storage->get(index).get();
}

void CArray::set(int32_t index, const P<IBase>& item) {
    storage->set(index, item);
}

int32_t CArray::getSize() const {
    return storage->getCount();
}

P<IEnum> CArray::createEnum() const {
    return create<CEnum>(storage, false);
}

P<IConstEnum> CArray::createConstEnum() const {
    return create<CConstEnum>(storage, false);
}

P<IEnum> CArray::createReverseEnum() const {
    return create<CEnum>(storage, true);
}

P<IConstEnum> CArray::createReverseConstEnum() const {
    return create<CConstEnum>(storage, true);
}

bool CArray::contains(const IBase* item) const {
    return indexOf(item) != -1;
}

bool CArray::isEmpty() const {
    return storage->getCount() == 0;
}

void CArray::removeAll() {
    storage->clear();
}

void CArray::trimToSize() {
    if (storage->getCount() < storage->getCapacity())
        storage->setCapacity(storage->getCount());
}

const IBase* CArray::getConst(int32_t index) const {
    return storage->get(index).get();
}

void CArray::sort(CompareFunction compare, void* userData) {
    storage->sort([&](const P<IBase>& a, const P<IBase>& b) { return compare(&a, &b, userData); });
}

void CArray::sort(bool ascending) {
    if (ascending)
        storage->sort(compareAscending<P<IBase>>);
    else
        storage->sort(compareDescending<P<IBase>>);
}

}  // namespace zimra
