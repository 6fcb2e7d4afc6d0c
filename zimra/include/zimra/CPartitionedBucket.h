// Objects kept in named partitions: the system service's registry of sub systems.
#pragma once

#include <vector>

#include "zimra/CArray.h"
#include "zimra/CObject.h"
#include "zimra/CValueList.h"
#include "zimra/IPartitionedBucket.h"

namespace zimra {

// A partition is created only by add and addAll and dropped only by removePartition and clear; one that
// became empty stays. Operations on every partition take the partitions in the value list's name order.
// No lock: the owner guards it.
class CPartitionedBucket : public CObject, public virtual IPartitionedBucket {
public:
    CPartitionedBucket();
    CPartitionedBucket(const CPartitionedBucket&) = delete;
    CPartitionedBucket& operator=(const CPartitionedBucket&) = delete;

    void add(const String& name, const P<IBase>& object) override;
    void addAll(const String& name, IEnum& objects) override;
    bool remove(const String& name, const IBase* object) override;
    void removeAll(const String& name, IEnum& objects) override;
    void removePartition(const String& name) override;
    int32_t getCount(const String& name) const override;
    bool contains(const String& name, const IBase* object) const override;
    P<IEnum> getEnum(const String& name) const override;
    P<IConstEnum> getConstEnum(const String& name) const override;
    bool isEmpty(const String& name) const override;
    void clear(const String& name) override;
    void compact(const String& name) override;

private:
    static bool isEveryPartition(const String& name);
    std::vector<String> partitionNames() const;
    CArray* find(const String& name) const;
    CArray& findOrCreate(const String& name, const char* method);

    CValueList partitions;
};

}  // namespace zimra
