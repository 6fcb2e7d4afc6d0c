// A remote procedure without an answer: the caller returns as soon as the call is written.
#pragma once

#include "zimra/CRemoteProc.h"

namespace zimra {

class CRemoteVoid : public CRemoteProc {
public:
    explicit CRemoteVoid(const String& name) : CRemoteProc(name) {}
    bool isVoid() const override { return true; }
};

}  // namespace zimra
