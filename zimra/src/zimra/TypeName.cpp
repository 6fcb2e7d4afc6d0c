// Decoding of the compiler's type names.
#include "zimra/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace zimra {

std::string getTypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> decoded(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    if (status == 0 && decoded)
        return decoded.get();
    return type.name();
}

}  // namespace zimra
