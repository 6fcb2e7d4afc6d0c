// A process of this platform in a process tree.
#pragma once

#include "zimra/CVectorList.h"
#include "zimra/IProcessInformationNode.h"
#include "zimra/posix/CProcessInformation.h"

namespace zimra::posix {

class CProcessInformationNode : public CProcessInformation, public virtual IProcessInformationNode {
public:
    using CProcessInformation::CProcessInformation;

    P<IList<IProcessInformationNode>> getChildren() override { return children; }
    void addChild(const P<IProcessInformationNode>& child) override { children->add(child); }

private:
    P<CVectorList<IProcessInformationNode>> children = create<CVectorList<IProcessInformationNode>>();
};

}  // namespace zimra::posix
