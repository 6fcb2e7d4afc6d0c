// The framework's array of strong pointers to objects, and its enumerators.
#pragma once

#include <vector>

#include "zimra/CObject.h"
#include "zimra/IArray.h"
#include "zimra/TSimpleArray.h"

namespace zimra {

class CArray : public CObject, public virtual IArray {
public:
    using Storage = TCleaningSimpleArray<P<IBase>>;

    // The enumerators read the storage live and keep it, and so its elements, alive after the array is
    // gone. A reverse one starts at the last element.
    class CConstEnum : public CObject, public virtual IConstEnum {
    public:
        CConstEnum(const P<Storage>& storage, bool reverse);
        bool hasMoreElements() override;
        // The array's count, not the number of elements left.
        int32_t getCount() override { return storage->getCount(); }
        PC<IBase> nextConst() override { return step(); }
        void reset() override;

    protected:
        P<IBase> step();

    private:
        P<Storage> storage;
        int32_t index;
        bool reverse;
    };

    class CEnum : public CConstEnum, public virtual IEnum {
    public:
        using CConstEnum::CConstEnum;
        P<IBase> next() override { return step(); }
    };

    // The growth step: callers that know their size pass it as an initial size. Nothing is allocated yet.
    explicit CArray(int32_t growthStep = Storage::kDefaultGrowthStep);

    void add(const P<IBase>& item) override;
    void addAll(IEnum& elements) override;
    void addAll(const IArray& elements) override;
    void insert(int32_t index, const P<IBase>& item) override;
    void insertAll(int32_t index, IEnum& elements) override;
    void insertAll(int32_t index, const IArray& elements) override;
    void insertBefore(const IBase* existing, const P<IBase>& item) override;
    void insertAllBefore(const IBase* existing, IEnum& elements) override;
    void insertAllBefore(const IBase* existing, const IArray& elements) override;
    bool remove(const IBase* item) override;
    void removeAt(int32_t index) override;
    void removeAll(IEnum& elements) override;
    void removeAll(const IArray& elements) override;
    void clear() override;
    void insertOrMove(int32_t index, const P<IBase>& item) override;
    void move(int32_t to, int32_t from) override;
    int32_t indexOf(const IBase* item) const override;
    int32_t indexOf(int32_t start, const IBase* item) const override;
    void setCount(int32_t n) override;
    int32_t getCount() const override;
    IBase* get(int32_t index) const override;
    void set(int32_t index, const P<IBase>& item) override;
    int32_t getSize() const override;
    P<IEnum> createEnum() const override;
    P<IConstEnum> createConstEnum() const override;
    P<IEnum> createReverseEnum() const override;
    P<IConstEnum> createReverseConstEnum() const override;
    bool contains(const IBase* item) const override;
    bool isEmpty() const override;
    void removeAll() override;
    void trimToSize() override;
    const IBase* getConst(int32_t index) const override;
    void sort(CompareFunction compare, void* userData) override;
    void sort(bool ascending) override;

    int32_t getCapacity() const { return storage->getCapacity(); }

private:
    int32_t positionOf(const IBase* existing) const;
    // Puts the elements in at index, in order, as one step: the array is not touched before all are at hand.
    void insertItems(int32_t index, std::vector<P<IBase>>& items);

    P<Storage> storage;
};

}  // namespace zimra
