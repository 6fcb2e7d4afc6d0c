// A named remote procedure with its ordered parameters; described once, it serves for calling and serving.
#pragma once

#include <vector>

#include "zimra/CObject.h"
#include "zimra/CRemoteVar.h"
#include "zimra/P.h"
#include "zimra/String.h"

namespace zimra {

// Both sides of a connection build the same procedure: same name, same variable kinds and names in the
// same order, because the wire carries neither types nor lengths beyond those of its elements.
class CRemoteProc : public CObject {
public:
    explicit CRemoteProc(const String& name);
    ~CRemoteProc() override;

    String getName() const { return name; }
    // The list's order is the order on the wire.
    void addParameter(const P<CRemoteVar>& variable);
    const std::vector<P<CRemoteVar>>& getParameters() const { return parameters; }

    // The serving side's work: reads the parameter variables and, for functions, sets the results.
    virtual void execute() = 0;
    // True when no answer is expected.
    virtual bool isVoid() const = 0;

private:
    const String name;
    std::vector<P<CRemoteVar>> parameters;
};

}  // namespace zimra
