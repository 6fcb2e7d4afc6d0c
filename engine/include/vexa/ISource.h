// Where the data of a project node comes from (interface id 31): a file named by a URI, or nothing.
#pragma once

#include "vexa/IString.h"

namespace vexa {

// The URI of a node without data.
inline constexpr const char* kNullSource = "null:";

struct ISource : virtual IInterface {
    // The location as a URI ("file:///home/a/b.txt", "null:"), with a reference.
    virtual IString* location() = 0;
    // The last part of the location (a file or folder name), with a reference.
    virtual IString* name() = 0;
    // The source this one was made under, with a reference, or null.
    virtual ISource* parent() = 0;
    // The local path for "file:" locations, empty otherwise; UTF-8.
    virtual const char* localPath() = 0;

protected:
    virtual ~ISource() = default;
};

}  // namespace vexa
