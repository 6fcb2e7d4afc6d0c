// The enumerator over nothing.
#pragma once

#include "zimra/CObject.h"
#include "zimra/IConstEnum.h"

namespace zimra {

class CEmptyEnum : public CObject, public virtual IEnum {
public:
    bool hasMoreElements() override { return false; }
    int32_t getCount() override { return 0; }
    P<IBase> next() override;
    PC<IBase> nextConst() override;
    void reset() override {}
};

}  // namespace zimra
