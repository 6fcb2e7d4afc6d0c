// Objects kept in named partitions.
#include "zimra/CPartitionedBucket.h"

#include "ValueText.h"
#include "zimra/CEmptyEnum.h"
#include "zimra/CInvalidArgError.h"
#include "zimra/CMultiEnum.h"
#include "zimra/Cast.h"
#include "zimra/Create.h"

namespace zimra {

CPartitionedBucket::CPartitionedBucket() : partitions(true) {}

bool CPartitionedBucket::isEveryPartition(const String& name) { return valuetext::length(name) == 0; }

std::vector<String> CPartitionedBucket::partitionNames() const {
    std::vector<String> names;
    P<IConstEnum> e = partitions.getNameEnum();
    while (e->hasMoreElements())
        names.emplace_back(cast<IString>(e->nextConst().get()));
    return names;
}

CArray* CPartitionedBucket::find(const String& name) const {
    return cast<CArray>(partitions.get(name).get());
}

// A partition under the empty name would make every operation on all partitions call itself for ever.
CArray& CPartitionedBucket::findOrCreate(const String& name, const char* method) {
    if (isEveryPartition(name))
        throw CInvalidArgError(String("name"), String(method), this);
    if (CArray* existing = find(name))
        return *existing;
    P<CArray> created = create<CArray>(10);
    partitions.set(name, created);
    return *created;
}

void CPartitionedBucket::add(const String& name, const P<IBase>& object) {
    findOrCreate(name, "add").add(object);
}

void CPartitionedBucket::addAll(const String& name, IEnum& objects) {
    findOrCreate(name, "addAll").addAll(objects);
}

bool CPartitionedBucket::remove(const String& name, const IBase* object) {
    if (isEveryPartition(name)) {
        bool any = false;
        for (const String& partition : partitionNames())
            any = remove(partition, object) || any;
        return any;
    }
    CArray* partition = find(name);
    return partition && partition->remove(object);
}

// The elements are read once, before anything is removed, so that every partition loses the same ones
// even though an enumeration can be walked only once.
void CPartitionedBucket::removeAll(const String& name, IEnum& objects) {
    std::vector<P<IBase>> elements;
    while (objects.hasMoreElements())
        elements.push_back(objects.next());
    const std::vector<String> names = isEveryPartition(name) ? partitionNames() : std::vector<String>{name};
    for (const String& partition : names) {
        for (const P<IBase>& object : elements)
            remove(partition, object.get());
    }
}

void CPartitionedBucket::removePartition(const String& name) {
    if (isEveryPartition(name))
        partitions.clear();
    else
        partitions.remove(name);
}

int32_t CPartitionedBucket::getCount(const String& name) const {
    if (isEveryPartition(name)) {
        int32_t sum = 0;
        for (const String& partition : partitionNames())
            sum += getCount(partition);
        return sum;
    }
    const CArray* partition = find(name);
    return partition ? partition->getCount() : 0;
}

bool CPartitionedBucket::contains(const String& name, const IBase* object) const {
    if (isEveryPartition(name)) {
        for (const String& partition : partitionNames()) {
            if (contains(partition, object))
                return true;
        }
        return false;
    }
    const CArray* partition = find(name);
    return partition && partition->contains(object);
}

P<IEnum> CPartitionedBucket::getEnum(const String& name) const {
    if (isEveryPartition(name)) {
        P<CMultiEnum> all = create<CMultiEnum>();
        for (const String& partition : partitionNames())
            all->addSubEnum(getEnum(partition));
        return all;
    }
    const CArray* partition = find(name);
    if (!partition)
        return create<CEmptyEnum>();
    return partition->createEnum();
}

P<IConstEnum> CPartitionedBucket::getConstEnum(const String& name) const {
    if (isEveryPartition(name)) {
        P<CConstMultiEnum> all = create<CConstMultiEnum>();
        for (const String& partition : partitionNames())
            all->addSubEnum(getConstEnum(partition));
        return all;
    }
    const CArray* partition = find(name);
    if (!partition)
        return create<CEmptyEnum>();
    return partition->createConstEnum();
}

bool CPartitionedBucket::isEmpty(const String& name) const {
    if (isEveryPartition(name)) {
        for (const String& partition : partitionNames()) {
            if (!isEmpty(partition))
                return false;
        }
        return true;
    }
    const CArray* partition = find(name);
    return !partition || partition->isEmpty();
}

void CPartitionedBucket::clear(const String& name) { removePartition(name); }

void CPartitionedBucket::compact(const String& name) {
    if (isEveryPartition(name)) {
        for (const String& partition : partitionNames())
            compact(partition);
        return;
    }
    if (CArray* partition = find(name))
        partition->trimToSize();
}

}  // namespace zimra
