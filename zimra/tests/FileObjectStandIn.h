// Bases for test doubles of file objects: the operations a double does not care about answer as for an
// item that cannot be changed, so that a double overrides only what its test reads.
#pragma once

#include "zimra/CObject.h"
#include "zimra/CReadOnlyError.h"
#include "zimra/IFileObject.h"

namespace fileobjecttest {

template <class Interface>
class StandIn : public zimra::CObject, public virtual Interface {
public:
    int32_t getObjectType() override { return this->isFolder() ? 1 : 0; }
    bool hasSubFolders() override { return this->isFolder(); }
    bool isFileSystemAncestor() override { return this->isFolder(); }
    zimra::String getName() override { return zimra::String(u""); }
    void setCreatedTimeMicros(int64_t) override { throw zimra::CReadOnlyError(zimra::String("stand-in")); }
    int32_t getAttributes() override { return 0; }
    void setAttributes(int32_t) override { throw zimra::CReadOnlyError(zimra::String("stand-in")); }
    zimra::P<zimra::IURI> getIconURI(bool) override { return nullptr; }
    zimra::String getTypeName() override { return zimra::String(u""); }
};

using FileObjectStandIn = StandIn<zimra::IFileObject>;
using CursorStandIn = StandIn<zimra::IFileObjectCursor>;

}  // namespace fileobjecttest
