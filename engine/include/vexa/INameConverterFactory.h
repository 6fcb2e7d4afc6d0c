// A factory of name converters of one name space (interface id 30).
#pragma once

#include "vexa/INameConverter.h"

namespace vexa {

struct INameConverterFactory : virtual IInterface {
    virtual INameConverter* createNameConverter() = 0;

protected:
    virtual ~INameConverterFactory() = default;
};

}  // namespace vexa
