// The untyped part of the framework's chained hash tables: sizes and the growth rule.
#pragma once

#include <cstdint>

#include "zimra/CObject.h"

namespace zimra {

// Tables start without buckets, get 10 at the first insertion and double when an insertion would reach a
// load of 0.8. The bucket array never shrinks.
class CSimpleHashTableTemplateBase : public CObject {
public:
    static constexpr int32_t kInitialBucketCount = 10;

    int32_t getCount() const { return count; }
    int32_t getBucketCount() const { return bucketCount; }

protected:
    CSimpleHashTableTemplateBase() = default;

    // Whether one more node needs a larger bucket array first.
    bool needsGrowth() const { return double(count) + 1.0 >= double(bucketCount) * loadFactor; }
    // The next bucket count: always larger than the present one, and never past the largest int32.
    int32_t grownBucketCount() const;

    double loadFactor = 0.8;
    double growthFactor = 2.0;
    int32_t bucketCount = 0;
    int32_t count = 0;
};

}  // namespace zimra
