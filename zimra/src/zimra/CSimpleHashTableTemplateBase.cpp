// The growth rule of the framework's hash tables.
#include "zimra/CSimpleHashTableTemplateBase.h"

#include <cstdint>
#include <new>

namespace zimra {

int32_t CSimpleHashTableTemplateBase::grownBucketCount() const {
    if (bucketCount == 0)
        return kInitialBucketCount;
    const double grown = double(bucketCount) * growthFactor;
    if (bucketCount == INT32_MAX)
        throw std::bad_alloc();
    if (grown >= double(INT32_MAX))
        return INT32_MAX;
    const int32_t next = static_cast<int32_t>(grown);
    return next > bucketCount ? next : bucketCount + 1;
}

}  // namespace zimra
