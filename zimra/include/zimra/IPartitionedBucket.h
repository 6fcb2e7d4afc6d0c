// A multimap from partition names to lists of objects; the empty name addresses every partition at once.
#pragma once

#include <cstdint>

#include "zimra/IBase.h"
#include "zimra/IConstEnum.h"
#include "zimra/P.h"
#include "zimra/String.h"

namespace zimra {

// Objects are the same when they are the same object. The same object may stand several times in one
// partition and in several partitions.
class IPartitionedBucket : public virtual IBase {
public:
    // Appends to the named partition, creating it when missing. The empty name is refused with
    // CInvalidArgError: it stands for every partition.
    virtual void add(const String& name, const P<IBase>& object) = 0;
    virtual void addAll(const String& name, IEnum& objects) = 0;
    // The first entry of the object; with the empty name, one entry in every partition. True when any
    // entry was removed.
    virtual bool remove(const String& name, const IBase* object) = 0;
    // remove for every element of the enumeration.
    virtual void removeAll(const String& name, IEnum& objects) = 0;
    virtual void removePartition(const String& name) = 0;
    // The partition's element count, 0 when it is missing; with the empty name the sum.
    virtual int32_t getCount(const String& name) const = 0;
    virtual bool contains(const String& name, const IBase* object) const = 0;
    // The partition's enumerator, an empty one when it is missing; with the empty name one over all.
    virtual P<IEnum> getEnum(const String& name) const = 0;
    virtual P<IConstEnum> getConstEnum(const String& name) const = 0;
    // True for a missing partition; with the empty name, true when no partition holds anything.
    virtual bool isEmpty(const String& name) const = 0;
    // The same as removePartition.
    virtual void clear(const String& name) = 0;
    // Gives back the spare room of the partition, or of every partition.
    virtual void compact(const String& name) = 0;
};

}  // namespace zimra
