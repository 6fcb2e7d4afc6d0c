// Root of the chunk-file library's own small object model, independent of the framework's.
#pragma once

namespace chf {

class IInterface {
public:
    virtual ~IInterface() = default;
};

}  // namespace chf
