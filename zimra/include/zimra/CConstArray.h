// The framework's array of strong pointers to read-only objects.
#pragma once

#include <vector>

#include "zimra/CObject.h"
#include "zimra/IConstArray.h"
#include "zimra/TSimpleArray.h"

namespace zimra {

class CConstArray : public CObject, public virtual IConstArray {
public:
    using Storage = TCleaningSimpleArray<PC<IBase>>;

    // The enumerator reads the storage live and keeps it alive.
    class CConstEnum : public CObject, public virtual IConstEnum {
    public:
        explicit CConstEnum(const P<Storage>& storage) : storage(storage) {}
        bool hasMoreElements() override { return index < storage->getCount(); }
        int32_t getCount() override { return storage->getCount(); }
        PC<IBase> nextConst() override;
        void reset() override { index = 0; }

    private:
        P<Storage> storage;
        int32_t index = 0;
    };

    CConstArray();

    void add(const PC<IBase>& item) override;
    void addAll(IConstEnum& elements) override;
    void addAll(const IConstArray& elements) override;
    void insert(int32_t position, const PC<IBase>& item) override;
    void insertAll(int32_t position, IConstEnum& elements) override;
    void insertAll(int32_t position, const IConstArray& elements) override;
    void insertBefore(const IBase* existing, const PC<IBase>& item) override;
    void insertAllBefore(const IBase* existing, IConstEnum& elements) override;
    void insertAllBefore(const IBase* existing, const IConstArray& elements) override;
    bool remove(const IBase* item) override;
    void removeAt(int32_t index) override;
    void removeAll(IConstEnum& elements) override;
    void removeAll(const IConstArray& elements) override;
    void clear() override;
    void place(int32_t position, const PC<IBase>& item) override;
    void move(int32_t position, int32_t index) override;
    int32_t indexOf(const IBase* item) const override;
    int32_t indexOf(int32_t start, const IBase* item) const override;
    int32_t getCount() const override;
    void setCount(int32_t n) override;
    int32_t getSize() const override;
    PC<IBase> get(int32_t index) const override;
    void set(int32_t index, const PC<IBase>& item) override;
    P<IConstEnum> createEnum() const override;
    bool contains(const IBase* item) const override;
    bool isEmpty() const override;
    void removeAll() override;
    void trim() override;
    PC<IBase> getConst(int32_t index) const override;
    void sortBy(CompareFunction compare, void* userValue) override;
    void sort(bool ascending) override;

private:
    int32_t positionOf(const IBase* existing) const;
    // Puts the elements in at position, in order, as one step: the array is not touched before all are at
    // hand.
    void insertItems(int32_t position, std::vector<PC<IBase>>& items);

    P<Storage> storage;
};

}  // namespace zimra
