// The framework's list of strong pointers over a contiguous sequence.
#pragma once

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "zimra/CObject.h"
#include "zimra/Create.h"
#include "zimra/IList.h"

namespace zimra {

// Every operation with a position checks it and throws std::out_of_range for one outside the list.
template <class T>
class CVectorList : public CObject, public virtual IList<T> {
public:
    using typename IList<T>::Predicate;
    using typename IList<T>::Comparator;
    using typename IList<T>::IIterator;
    using typename IList<T>::iterator;
    using typename IList<T>::const_iterator;

    // An iterator keeps the list alive and reads it live by position.
    class _const_iterator : public CObject, public virtual IIterator {
    public:
        _const_iterator(const CVectorList* list, int32_t position) : list(list), position(position) {}
        bool equals(const IIterator* other) const override {
            const auto* same = dynamic_cast<const _const_iterator*>(other);
            return same && same->list.get() == list.get() && same->position == position;
        }
        void next() override { ++position; }
        P<T> get() const override { return list->get(position); }

    private:
        PC<CVectorList> list;
        int32_t position;
    };

    class _iterator : public CObject, public virtual IIterator {
    public:
        _iterator(CVectorList* list, int32_t position) : list(list), position(position) {}
        bool equals(const IIterator* other) const override {
            const auto* same = dynamic_cast<const _iterator*>(other);
            return same && same->list.get() == list.get() && same->position == position;
        }
        void next() override { ++position; }
        P<T> get() const override { return list->get(position); }

    private:
        P<CVectorList> list;
        int32_t position;
    };

    void add(const P<T>& item) override { items.push_back(item); }
    void insert(int32_t index, const P<T>& item) override {
        if (index < 0 || index > getCount())
            throw std::out_of_range("CVectorList::insert");
        items.insert(items.begin() + index, item);
    }
    void set(int32_t index, const P<T>& item) override { at(index) = item; }
    void removeAt(int32_t index) override {
        check(index);
        items.erase(items.begin() + index);
    }
    bool remove(const T* item) override {
        const int32_t index = indexOf(item);
        if (index < 0)
            return false;
        removeAt(index);
        return true;
    }
    void removeIf(const Predicate& predicate) override {
        items.erase(std::remove_if(items.begin(), items.end(), predicate), items.end());
    }
    void resize(int32_t count) override { items.resize(count < 0 ? 0 : static_cast<size_t>(count)); }
    P<T>& at(int32_t index) override {
        check(index);
        return items[static_cast<size_t>(index)];
    }
    P<T> get(int32_t index) const override { return at(index); }
    int32_t indexOf(const T* item) const override {
        for (size_t i = 0; i < items.size(); ++i) {
            if (items[i].get() == item)
                return static_cast<int32_t>(i);
        }
        return -1;
    }
    int32_t findIndex(const Predicate& predicate, int32_t start) const override {
        for (int32_t i = start < 0 ? 0 : start; i < getCount(); ++i) {
            if (predicate(items[static_cast<size_t>(i)]))
                return i;
        }
        return -1;
    }
    bool contains(const T* item) const override { return indexOf(item) != -1; }
    bool containsIf(const Predicate& predicate) const override { return findIndex(predicate, 0) != -1; }
    void addMatching(const IList<T>& other, const Predicate& predicate, bool atEnd) override {
        // Collected first: other may be this list.
        std::vector<P<T>> matches;
        for (int32_t i = 0; i < other.getCount(); ++i) {
            P<T> item = other.get(i);
            if (predicate(item))
                matches.push_back(item);
        }
        for (const P<T>& item : matches) {
            if (atEnd)
                items.push_back(item);
            else
                items.insert(items.begin(), item);
        }
    }
    bool isEmpty() const override { return items.empty(); }
    int32_t getCount() const override { return static_cast<int32_t>(items.size()); }
    void clear() override { items.clear(); }
    void sort(const Comparator& comparator) override { std::sort(items.begin(), items.end(), comparator); }
    P<T> getUnchecked(int32_t index) const override { return at(index); }
    const P<T>& at(int32_t index) const override {
        check(index);
        return items[static_cast<size_t>(index)];
    }
    const_iterator begin() const override { return constBegin(); }
    iterator begin() override { return iterator(create<_iterator>(this, 0)); }
    const_iterator end() const override { return constEnd(); }
    iterator end() override { return iterator(create<_iterator>(this, getCount())); }
    const_iterator constBegin() const override { return const_iterator(create<_const_iterator>(this, 0)); }
    const_iterator constEnd() const override { return const_iterator(create<_const_iterator>(this, getCount())); }

private:
    void check(int32_t index) const {
        if (index < 0 || index >= getCount())
            throw std::out_of_range("CVectorList: index outside the list");
    }

    std::vector<P<T>> items;
};

}  // namespace zimra
