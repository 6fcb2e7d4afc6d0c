// The growable array of strong pointers to framework objects: every list of objects that crosses an interface.
#pragma once

#include <cstdint>

#include "zimra/IBase.h"
#include "zimra/IConstEnum.h"
#include "zimra/P.h"

namespace zimra {

// Elements are the same when they are the same object. -1 as an insertion index means the end; other indices
// are not checked, callers keep them within 0..count-1 (0..count for insertion).
class IArray : public virtual IBase {
public:
    // Orders two slots (given by address) for sort: negative when the first sorts before the second.
    using CompareFunction = int32_t (*)(const P<IBase>* first, const P<IBase>* second, void* userData);

    virtual void add(const P<IBase>& item) = 0;
    virtual void addAll(IEnum& elements) = 0;
    virtual void addAll(const IArray& elements) = 0;
    virtual void insert(int32_t index, const P<IBase>& item) = 0;
    virtual void insertAll(int32_t index, IEnum& elements) = 0;
    virtual void insertAll(int32_t index, const IArray& elements) = 0;
    // At the first element identical to `existing`, or at the end when there is none.
    virtual void insertBefore(const IBase* existing, const P<IBase>& item) = 0;
    virtual void insertAllBefore(const IBase* existing, IEnum& elements) = 0;
    virtual void insertAllBefore(const IBase* existing, const IArray& elements) = 0;
    // The first occurrence only; false when the item is absent.
    virtual bool remove(const IBase* item) = 0;
    virtual void removeAt(int32_t index) = 0;
    virtual void removeAll(IEnum& elements) = 0;
    // Removes the other array's elements from its last to its first.
    virtual void removeAll(const IArray& elements) = 0;
    // The capacity stays.
    virtual void clear() = 0;
    // Moves the first occurrence of the item to index when present, else inserts it there.
    virtual void insertOrMove(int32_t index, const P<IBase>& item) = 0;
    // Moves the element at `from` to just before the element that stood at `to` (count: the end).
    virtual void move(int32_t to, int32_t from) = 0;
    virtual int32_t indexOf(const IBase* item) const = 0;
    // -1 when absent or when start is not below the count.
    virtual int32_t indexOf(int32_t start, const IBase* item) const = 0;
    // Grows with null elements or releases the elements from n on.
    virtual void setCount(int32_t n) = 0;
    virtual int32_t getCount() const = 0;
    // The element without a new reference: copy it into a P to keep it.
    virtual IBase* get(int32_t index) const = 0;
    virtual void set(int32_t index, const P<IBase>& item) = 0;
    virtual int32_t getSize() const = 0;
    // Enumerators are live views: changes of the array show through them.
    virtual P<IEnum> createEnum() const = 0;
    virtual P<IConstEnum> createConstEnum() const = 0;
    virtual P<IEnum> createReverseEnum() const = 0;
    virtual P<IConstEnum> createReverseConstEnum() const = 0;
    virtual bool contains(const IBase* item) const = 0;
    virtual bool isEmpty() const = 0;
    virtual void removeAll() = 0;
    // Gives back the spare slots.
    virtual void trimToSize() = 0;
    virtual const IBase* getConst(int32_t index) const = 0;
    virtual void sort(CompareFunction compare, void* userData) = 0;
    // Ascending: nulls first, then by IComparable; descending: the reverse with nulls last. CCastError at an
    // element without IComparable.
    virtual void sort(bool ascending) = 0;
};

}  // namespace zimra
