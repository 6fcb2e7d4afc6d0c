// The "Data" item of a project (interface id 59): its folder tree, volume label and file systems.
#pragma once

#include "vexa/IDataNode.h"
#include "vexa/IProject.h"

namespace vexa {

// File-system names a data item accepts ("UDF" may carry a revision: "UDF 2.50").
namespace fsname {
inline constexpr const char* IsoLevel1 = "ISO9660-Level 1";
inline constexpr const char* IsoLevel2 = "ISO9660-Level 2";
inline constexpr const char* Romeo = "Romeo";
inline constexpr const char* Joliet = "Joliet";
inline constexpr const char* Udf = "UDF";
inline constexpr const char* Primary = "DiscTypeAppropriate.Primary";
inline constexpr const char* Secondary = "DiscTypeAppropriate.Secondary";
}  // namespace fsname

struct IDataComponent : virtual IProjectItem {
    virtual IDataFolder* getRootFolder() = 0;
    virtual IString* getLabel() = 0;
    virtual bool setLabel(IString* label) = 0;
    virtual void clearFileSystems() = 0;
    // False for a name the engine does not know; a name given twice is kept once.
    virtual bool addFileSystem(IString* name) = 0;
    virtual std::int32_t getFileSystemCount() = 0;
    virtual IString* getFileSystemAt(std::int32_t index) = 0;
    // Compared without regard to case.
    virtual bool hasFileSystem(const char* name) = 0;
    // Empties the folder tree.
    virtual void reset() = 0;
    // The number of folders and files below the root.
    virtual std::int64_t getNodeCount() = 0;

protected:
    virtual ~IDataComponent() = default;
};

// An engine data project (interface id 89): a project whose first item is "Data".
struct IDataDiscProject : virtual IProject {
    virtual IDataComponent* getDataComponent() = 0;

protected:
    virtual ~IDataDiscProject() = default;
};

}  // namespace vexa
