// Base of the library's own exception tree: the type alone says what failed.
#pragma once

namespace fs {

// Deliberately not derived from std::exception: these never leave the library.
class CException {
public:
    CException() = default;
    CException(const CException&) = default;
    CException& operator=(const CException&) = default;
    virtual ~CException() = default;
};

}  // namespace fs
