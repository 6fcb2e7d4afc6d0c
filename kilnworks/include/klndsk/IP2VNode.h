// The program's own interfaces of its project volume (id 20000) and of its nodes (id 20001).
#pragma once

#include "vexa/IDataNode.h"

namespace klndsk {

// A node of the project volume: leads to the data-project node behind it and carries a tag.
struct IP2VNode : virtual vexa::IInterface {
    // With a reference.
    virtual vexa::IDataNode* getProjectNode() = 0;
    virtual std::int32_t getUserValue() = 0;
    virtual void setUserValue(std::int32_t value) = 0;

protected:
    virtual ~IP2VNode() = default;
};

// The project side of the project volume.
struct IP2VLayer : virtual vexa::IInterface {
    // Shows `project` (an engine data project, id 89) or nothing; false when the listener refuses it.
    virtual bool attachProject(vexa::IInterface* project) = 0;
    virtual bool setProjectListener(vexa::IInterface* listener) = 0;
    // With a reference, or null.
    virtual vexa::IInterface* getProject() = 0;
    virtual vexa::IInterface* getProjectListener() = 0;
    // When set, the volume's file-system flags decide the project's file systems.
    virtual void setManageFileSystems(bool manage) = 0;

protected:
    virtual ~IP2VLayer() = default;
};

}  // namespace klndsk
