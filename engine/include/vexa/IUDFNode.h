// A node that also carries the UDF compression id of its name (interface id 143).
#pragma once

#include "vexa/INode.h"

namespace vexa {

struct IUDFNode : virtual INode {
    virtual std::uint8_t getCompressionId() = 0;
    virtual void setCompressionId(std::uint8_t id) = 0;

protected:
    virtual ~IUDFNode() = default;
};

}  // namespace vexa
