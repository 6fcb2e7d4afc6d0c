// Readable names of C++ types, as the run-time type information gives them.
#pragma once

#include <string>
#include <typeinfo>

namespace zimra {

// The undecorated class name with its namespaces ("zimra::CObject"); the raw name when it cannot be decoded.
std::string getTypeName(const std::type_info& type);

}  // namespace zimra
