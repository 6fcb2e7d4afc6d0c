// A remote procedure whose answer carries its ordered result variables.
#pragma once

#include <vector>

#include "zimra/CRemoteProc.h"

namespace zimra {

class CRemoteFunction : public CRemoteProc {
public:
    explicit CRemoteFunction(const String& name) : CRemoteProc(name) {}
    ~CRemoteFunction() override;

    bool isVoid() const override { return false; }
    void addResult(const P<CRemoteVar>& variable);
    const std::vector<P<CRemoteVar>>& getResults() const { return results; }

private:
    std::vector<P<CRemoteVar>> results;
};

}  // namespace zimra
