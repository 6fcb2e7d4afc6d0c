// A directory of a disc file-system tree (interface id 15).
#pragma once

#include "vexa/IEnum.h"
#include "vexa/IFile.h"

namespace vexa {

// Enumeration kinds and populate flags.
namespace dirkind {
inline constexpr std::int32_t Directories = 1;
inline constexpr std::int32_t Files = 2;
inline constexpr std::int32_t All = 3;
}  // namespace dirkind

struct IDirectory : virtual INode {
    // Reads the directory of an earlier session (flags: 1 subdirectories, 2 files).
    virtual bool populate(std::int32_t flags) = 0;
    virtual void releaseChildren() = 0;
    virtual IEnum* enumerate(std::int32_t kind) = 0;
    virtual IFile* addCopy(INode* node) = 0;
    virtual IFile* addFile(IString* name, IReadStream* stream) = 0;
    virtual IDirectory* addDirectory(IString* name) = 0;
    // Takes over the caller's reference to `node`.
    virtual bool removeNode(INode* node) = 0;

protected:
    virtual ~IDirectory() = default;
};

}  // namespace vexa
