// A source of random bytes.
#pragma once

#include <cstddef>

namespace crvarc {

class IRandomDataGenerator {
public:
    virtual ~IRandomDataGenerator() = default;
    virtual void generate(void* buffer, std::size_t count) = 0;
};

}  // namespace crvarc
