// The error of a request for a sub-system, factory or other object that does not exist.
#pragma once

#include "zimra/CError.h"

namespace zimra {

class CNoSuchObjectError : public CError {
public:
    // An empty (or null) message reads "No such object."; the description is "Error".
    explicit CNoSuchObjectError(const String& message = String());
};

}  // namespace zimra
