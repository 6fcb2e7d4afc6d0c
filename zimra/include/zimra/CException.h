// The root of the framework's exceptions: a short description of the kind of failure and a message.
#pragma once

#include <exception>
#include <string>
#include <utility>

#include "zimra/CObject.h"

namespace zimra {

// Thrown by value and caught by reference; as a CObject it can also be kept in a strong pointer.
// The texts are UTF-8.
class CException : public std::exception, public CObject {
public:
    explicit CException(std::string message = {}, std::string description = {})
        : message(std::move(message)), description(std::move(description)) {}

    const char* what() const noexcept override { return message.c_str(); }
    const std::string& getDescription() const noexcept { return description; }
    const std::string& getMessage() const noexcept { return message; }

protected:
    std::string message;
    std::string description;
};

}  // namespace zimra
