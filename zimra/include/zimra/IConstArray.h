// The growable array of strong pointers to read-only objects.
#pragma once

#include <cstdint>

#include "zimra/IBase.h"
#include "zimra/IConstEnum.h"
#include "zimra/P.h"

namespace zimra {

// Elements are the same when they are the same object. -1 as an insert position means the end; other
// indices are not checked.
class IConstArray : public virtual IBase {
public:
    // Orders two slots (given by address) for sortBy: negative when the first sorts before the second.
    using CompareFunction = int32_t (*)(const PC<IBase>* first, const PC<IBase>* second, void* userValue);

    virtual void add(const PC<IBase>& item) = 0;
    virtual void addAll(IConstEnum& elements) = 0;
    virtual void addAll(const IConstArray& elements) = 0;
    virtual void insert(int32_t position, const PC<IBase>& item) = 0;
    virtual void insertAll(int32_t position, IConstEnum& elements) = 0;
    virtual void insertAll(int32_t position, const IConstArray& elements) = 0;
    // At the first element identical to `existing`, or at the end when there is none.
    virtual void insertBefore(const IBase* existing, const PC<IBase>& item) = 0;
    virtual void insertAllBefore(const IBase* existing, IConstEnum& elements) = 0;
    virtual void insertAllBefore(const IBase* existing, const IConstArray& elements) = 0;
    virtual bool remove(const IBase* item) = 0;
    virtual void removeAt(int32_t index) = 0;
    virtual void removeAll(IConstEnum& elements) = 0;
    // Removes the other array's elements from its last to its first.
    virtual void removeAll(const IConstArray& elements) = 0;
    virtual void clear() = 0;
    // Moves the item to `position` when present, else inserts it there.
    virtual void place(int32_t position, const PC<IBase>& item) = 0;
    // Moves the element at `index` to just before the element that stood at `position` (count: the end).
    virtual void move(int32_t position, int32_t index) = 0;
    virtual int32_t indexOf(const IBase* item) const = 0;
    virtual int32_t indexOf(int32_t start, const IBase* item) const = 0;
    virtual int32_t getCount() const = 0;
    // Grows with null elements or releases the elements from n on.
    virtual void setCount(int32_t n) = 0;
    virtual int32_t getSize() const = 0;
    virtual PC<IBase> get(int32_t index) const = 0;
    virtual void set(int32_t index, const PC<IBase>& item) = 0;
    // A live view: changes of the array show through it.
    virtual P<IConstEnum> createEnum() const = 0;
    virtual bool contains(const IBase* item) const = 0;
    virtual bool isEmpty() const = 0;
    virtual void removeAll() = 0;
    // Gives back the spare slots.
    virtual void trim() = 0;
    virtual PC<IBase> getConst(int32_t index) const = 0;
    virtual void sortBy(CompareFunction compare, void* userValue) = 0;
    // Ascending: nulls first, then by IComparable; descending: the reverse with nulls last. CCastError at
    // an element without IComparable.
    virtual void sort(bool ascending) = 0;
};

}  // namespace zimra
