// The storage engine of the framework's arrays: a growable slot array with a fixed growth step.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

#include "zimra/Cast.h"
#include "zimra/CObject.h"
#include "zimra/IComparable.h"

namespace zimra {

// Nothing is allocated until the first growth. An operation that needs more slots than the capacity grows it
// to the larger of capacity + growthStep and the need: growth is linear by design, so callers that know
// their size pass it as the step; appendDoubling is the geometric form for sizes nobody knows. Indices and
// counts are not checked. Elements move between slots by assignment, so smart-pointer elements keep their
// reference counts right.
template <class T>
class TSimpleArray : public CObject {
public:
    static constexpr int32_t kDefaultGrowthStep = 10;

    explicit TSimpleArray(int32_t growthStep = kDefaultGrowthStep)
        : growthStep(growthStep > 0 ? growthStep : kDefaultGrowthStep) {}
    ~TSimpleArray() override { delete[] items; }

    TSimpleArray(const TSimpleArray&) = delete;
    TSimpleArray& operator=(const TSimpleArray&) = delete;

    int32_t getCount() const { return count; }
    int32_t getCapacity() const { return capacity; }
    int32_t getGrowthStep() const { return growthStep; }
    const T& get(int32_t index) const { return items[index]; }
    T& get(int32_t index) { return items[index]; }
    void set(int32_t index, const T& element) { items[index] = element; }

    // Reallocates to exactly n slots, keeping the first min(count, n) elements. The new array exists before
    // the old one is touched, so a failed allocation changes nothing.
    void setCapacity(int32_t n) {
        if (n == capacity)
            return;
        const int32_t keep = std::max(0, std::min(count, n));
        T* fresh = n > 0 ? new T[static_cast<size_t>(n)] : nullptr;
        std::move(items, items + keep, fresh);
        delete[] items;
        items = fresh;
        capacity = std::max(0, n);
        count = keep;
    }

    void ensureCapacity(int32_t needed) {
        if (capacity < needed)
            setCapacity(std::max(capacity + growthStep, needed));
    }

    // Opens n slots at index by moving the elements from index on n places up.
    void makeRoom(int32_t index, int32_t n) {
        ensureCapacity(count + n);
        for (int32_t i = count - 1; i >= index; --i)
            items[i + n] = std::move(items[i]);
        count += n;
    }

    // Moves n elements from `from` to `to`; overlapping ranges are safe. The count is not changed.
    void moveRange(int32_t to, int32_t from, int32_t n) {
        ensureCapacity(to + n);
        if (to < from) {
            for (int32_t i = 0; i < n; ++i)
                items[to + i] = std::move(items[from + i]);
        } else if (to > from) {
            for (int32_t i = n - 1; i >= 0; --i)
                items[to + i] = std::move(items[from + i]);
        }
    }

    // Growing adds empty elements; shrinking empties the dropped slots.
    void setCount(int32_t n) {
        ensureCapacity(n);
        const int32_t old = count;
        count = n;
        for (int32_t i = n; i < std::min(old, capacity); ++i)
            items[i] = T();
        for (int32_t i = old; i < n; ++i)
            items[i] = T();
    }

    void append(const T& element) {
        ensureCapacity(count + 1);
        items[count++] = element;
    }

    // Appends with the capacity doubled when full (grown by at least the step): for arrays built one element
    // at a time to a size nobody knows beforehand, which the fixed step would make cost quadratic time.
    void appendDoubling(const T& element) {
        if (count == capacity) {
            const int32_t limit = std::numeric_limits<int32_t>::max();
            setCapacity(capacity > limit - std::max(capacity, growthStep) ? limit
                                                                          : capacity + std::max(capacity, growthStep));
        }
        items[count++] = element;
    }

    // The first element whose object is `object`, or -1.
    int32_t indexOfObject(const IBase* object, int32_t start = 0) const {
        for (int32_t i = std::max(0, start); i < count; ++i) {
            if (static_cast<const IBase*>(items[i].get()) == object)
                return i;
        }
        return -1;
    }

    // Removes the first element whose object is `object`; the following ones move down one place.
    bool removeFirst(const IBase* object) {
        const int32_t index = indexOfObject(object);
        if (index < 0)
            return false;
        moveRange(index, index + 1, count - index - 1);
        --count;
        return true;
    }

    // Heap sort in place (not stable) by compare(a, b) < 0 meaning a sorts before b.
    template <class Compare>
    void sort(Compare compare) {
        if (count < 2)
            return;
        for (int32_t k = count / 2 - 1; k >= 0; --k)
            siftDown(k, count, compare);
        for (int32_t end = count - 1; end > 0; --end) {
            std::swap(items[0], items[end]);
            siftDown(0, end, compare);
        }
    }

protected:
    template <class Compare>
    void siftDown(int32_t k, int32_t end, Compare& compare) {
        for (;;) {
            int32_t child = 2 * k + 1;
            if (child >= end)
                return;
            if (child + 1 < end && compare(items[child + 1], items[child]) > 0)
                ++child;
            if (compare(items[k], items[child]) >= 0)
                return;
            std::swap(items[k], items[child]);
            k = child;
        }
    }

    T* items = nullptr;
    int32_t capacity = 0;
    int32_t count = 0;
    int32_t growthStep;
};

// The form behind the framework's object lists: slots that leave the used range are emptied at once, so no
// object stays alive through a spare slot.
template <class T>
class TCleaningSimpleArray : public TSimpleArray<T> {
public:
    using TSimpleArray<T>::TSimpleArray;

    // Empties up to n spare slots after the count.
    void cleanTail(int32_t n) {
        for (int32_t i = this->count; i < std::min(this->count + n, this->capacity); ++i)
            this->items[i] = T();
    }

    void removeAt(int32_t index) {
        this->moveRange(index, index + 1, this->count - index - 1);
        --this->count;
        cleanTail(1);
    }

    bool removeFirst(const IBase* object) {
        if (!TSimpleArray<T>::removeFirst(object))
            return false;
        cleanTail(1);
        return true;
    }

    void clear() { this->setCount(0); }
};

// Orders object slots through IComparable: nulls first, then by the first element's compareTo. An element
// without IComparable raises CCastError.
template <class Ptr>
int32_t compareAscending(const Ptr& a, const Ptr& b) {
    if (!a)
        return b ? -1 : 0;
    if (!b)
        return 1;
    return checkedCast<IComparable>(static_cast<const IBase*>(a.get()))->compareTo(b.get());
}

// The descending order with nulls last.
template <class Ptr>
int32_t compareDescending(const Ptr& a, const Ptr& b) {
    if (!a)
        return b ? 1 : 0;
    if (!b)
        return -1;
    return -checkedCast<IComparable>(static_cast<const IBase*>(a.get()))->compareTo(b.get());
}

}  // namespace zimra
