// An engine project (interface id 53) and its items (id 56): what a disc is written from.
#pragma once

#include "vexa/IString.h"

namespace vexa {

// One top-level part of a project ("Data", "Audio", "SimpleVideo").
struct IProjectItem : virtual IInterface {
    // The item's kind as a narrow text; lives as long as the item.
    virtual const char* getKind() = 0;

protected:
    virtual ~IProjectItem() = default;
};

struct IProject : virtual IInterface {
    // The project's kind as a narrow text ("data", "audio" ...).
    virtual const char* getProjectKind() = 0;
    virtual IString* getSubtype() = 0;
    virtual void setSubtype(IString* subtype) = 0;
    virtual std::int32_t getItemCount() = 0;
    // The item at `index` asked for `id`, with a reference, or null.
    virtual void* getItem(std::int32_t index, InterfaceId id) = 0;
    // The first item of that kind asked for `id`, with a reference, or null.
    virtual void* findItem(const char* kind, InterfaceId id) = 0;
    // The flag of the project's settings that the program switches on for new data projects.
    virtual bool getSettingsFlag() = 0;
    virtual void setSettingsFlag(bool flag) = 0;
    // True when the project requires the disc to be finalised.
    virtual bool isFinalizeRequired() = 0;

protected:
    virtual ~IProject() = default;
};

}  // namespace vexa
