// A process in a process tree, with its child processes.
#pragma once

#include "zimra/IList.h"
#include "zimra/IProcessInformation.h"
#include "zimra/P.h"

namespace zimra {

class IProcessInformationNode : public virtual IProcessInformation {
public:
    virtual P<IList<IProcessInformationNode>> getChildren() = 0;
    virtual void addChild(const P<IProcessInformationNode>& child) = 0;
};

}  // namespace zimra
