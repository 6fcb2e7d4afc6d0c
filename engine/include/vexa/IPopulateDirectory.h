// Filling a directory of a disc project from local folders or from another directory (id 36), with
// the caller's feedback (id 37).
#pragma once

#include "vexa/IDirectory.h"
#include "vexa/ISource.h"
#include "vexa/IStringToInterfaceMap.h"

namespace vexa {

// Flags of populate and populateFromDirectory.
namespace populateflag {
inline constexpr std::int32_t NoRecursion = 1;
inline constexpr std::int32_t CopyAsNewFiles = 2;
inline constexpr std::int32_t CreateBaseFolder = 4;
inline constexpr std::int32_t FlagNodes = 8;
}  // namespace populateflag

// Results.
namespace populateresult {
inline constexpr std::int16_t Done = 0;
inline constexpr std::int16_t Stopped = 1;
inline constexpr std::int16_t Cancelled = 2;
}  // namespace populateresult

struct IPopulateDirectoryFeedback : virtual IInterface {
    virtual void onBegin() = 0;
    virtual void onEnd() = 0;
    // The directory being filled.
    virtual void onFolder(IDirectory* folder) = 0;
    // True: `candidate` may replace `existing`.
    virtual bool askReplace(INode* existing, INode* candidate) = 0;
    virtual bool isCancelledByUser() = 0;
    // True leaves the file out.
    virtual bool isFilteredOut(IString* name) = 0;
    virtual void setExtensionFilter(IString* text) = 0;

protected:
    virtual ~IPopulateDirectoryFeedback() = default;
};

// Replaces the source nodes a population makes by the ones the project shall use (id 1013, ours).
struct ISourceMapper : virtual IInterface {
    // With a reference; null keeps the given source.
    virtual ISource* mapSource(ISource* source) = 0;

protected:
    virtual ~ISourceMapper() = default;
};

struct IPopulateDirectory : virtual IInterface {
    virtual INode* addFile(ISource* source, IDirectory* target, IPopulateDirectoryFeedback* feedback,
                           IString* name) = 0;
    // `sourcePath` is a local path whose last part is a pattern ("/home/a/Photos/*.jpg").
    virtual std::int16_t populate(IString* sourcePath, IDirectory* target, std::int32_t flags,
                                  IPopulateDirectoryFeedback* feedback, ISourceMapper* mapper,
                                  bool reportProgress) = 0;
    virtual std::int16_t populateFromDirectory(IDirectory* source, IDirectory* target, std::int32_t flags,
                                               IPopulateDirectoryFeedback* feedback) = 0;
    // Every child of `directory` under its name; an empty map without a directory.
    virtual IStringToInterfaceMap* mapChildren(IDirectory* directory) = 0;
    // 1 when the new node was dropped for an existing one; `node` then holds the survivor.
    virtual std::int32_t resolveCollision(IDirectory* target, INode** node, IStringToInterfaceMap* children,
                                          IPopulateDirectoryFeedback* feedback) = 0;

protected:
    virtual ~IPopulateDirectory() = default;
};

}  // namespace vexa
