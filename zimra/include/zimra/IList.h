// A reference-counted list of strong pointers, with iterators that work across implementations.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>

#include "zimra/IBase.h"
#include "zimra/P.h"

namespace zimra {

// Positions count from 0; entries may be null.
template <class T>
class IList : public virtual IBase {
public:
    using Predicate = std::function<bool(const P<T>& item)>;
    // Whether first goes before second.
    using Comparator = std::function<bool(const P<T>& first, const P<T>& second)>;

    class IIterator : public virtual IBase {
    public:
        // True for an iterator of the same kind at the same position.
        virtual bool equals(const IIterator* other) const = 0;
        virtual void next() = 0;
        virtual P<T> get() const = 0;
    };

    class const_iterator {
    public:
        explicit const_iterator(P<IIterator> it) : it(std::move(it)) {}
        bool operator==(const const_iterator& other) const { return it->equals(other.it.get()); }
        bool operator!=(const const_iterator& other) const { return !it->equals(other.it.get()); }
        P<T> operator*() const { return it->get(); }
        const_iterator& operator++() {
            it->next();
            return *this;
        }

    private:
        P<IIterator> it;
    };

    class iterator {
    public:
        explicit iterator(P<IIterator> it) : it(std::move(it)) {}
        bool operator==(const iterator& other) const { return it->equals(other.it.get()); }
        bool operator!=(const iterator& other) const { return !it->equals(other.it.get()); }
        P<T> operator*() const { return it->get(); }
        iterator& operator++() {
            it->next();
            return *this;
        }

    private:
        P<IIterator> it;
    };

    virtual void add(const P<T>& item) = 0;
    // index may be the count: the item is appended.
    virtual void insert(int32_t index, const P<T>& item) = 0;
    virtual void set(int32_t index, const P<T>& item) = 0;
    virtual void removeAt(int32_t index) = 0;
    // The first entry that is the same object.
    virtual bool remove(const T* item) = 0;
    virtual void removeIf(const Predicate& predicate) = 0;
    // Shortens, or lengthens with null entries.
    virtual void resize(int32_t count) = 0;
    virtual P<T>& at(int32_t index) = 0;
    virtual P<T> get(int32_t index) const = 0;
    virtual int32_t indexOf(const T* item) const = 0;
    virtual int32_t findIndex(const Predicate& predicate, int32_t start) const = 0;
    virtual bool contains(const T* item) const = 0;
    virtual bool containsIf(const Predicate& predicate) const = 0;
    // The matches are appended, or else put in front, where they end up in reverse order.
    virtual void addMatching(const IList<T>& other, const Predicate& predicate, bool atEnd) = 0;
    virtual bool isEmpty() const = 0;
    virtual int32_t getCount() const = 0;
    virtual void clear() = 0;
    // Not stable.
    virtual void sort(const Comparator& comparator) = 0;
    virtual P<T> getUnchecked(int32_t index) const = 0;
    virtual const P<T>& at(int32_t index) const = 0;
    virtual const_iterator begin() const = 0;
    virtual iterator begin() = 0;
    virtual const_iterator end() const = 0;
    virtual iterator end() = 0;
    virtual const_iterator constBegin() const = 0;
    virtual const_iterator constEnd() const = 0;
};

}  // namespace zimra
