// The nodes of an engine data project: folders (interface id 61) and files, both data nodes (id 60).
#pragma once

#include "vexa/EngineTime.h"
#include "vexa/IEnum.h"
#include "vexa/ISource.h"

namespace vexa {

struct IDataFolder;

// Node kinds.
namespace datakind {
inline constexpr std::int32_t Folder = 0;
inline constexpr std::int32_t File = 1;
// A file whose source the engine's source check passes over (made by the program itself).
inline constexpr std::int32_t GeneratedFile = 2;
}  // namespace datakind

// Selection flags of IDataFolder::enumerateChildren.
namespace dataselect {
inline constexpr std::int32_t Folders = 1;
inline constexpr std::int32_t Files = 2;
inline constexpr std::int32_t GeneratedFiles = 4;
inline constexpr std::int32_t All = 7;
}  // namespace dataselect

struct IDataNode : virtual IInterface {
    // The folder holding the node, with a reference; null at the top.
    virtual IDataFolder* getParentFolder() = 0;
    virtual std::int32_t getKind() = 0;
    virtual IString* getName() = 0;
    virtual bool setName(IString* name) = 0;
    // Bytes of a file; the sum of its files for a folder.
    virtual std::uint64_t getSize() = 0;
    // Time kinds of vexa::timekind; answers `out`.
    virtual EngineTime* getTime(std::int32_t kind, EngineTime* out) = 0;
    virtual bool setTime(std::int32_t kind, const EngineTime* time) = 0;
    // The node's source, with a reference, or null for a node without data.
    virtual ISource* getSource() = 0;
    // The source's location as a URI, "null:" without a source.
    virtual IString* getSourceString() = 0;
    // For a node taken over from an earlier session: the URI of the object that embeds it; else null.
    virtual IString* getEmbeddingUri() = 0;
    // The node flag (hidden files, node marks) the populators set.
    virtual bool getFlag() = 0;
    virtual void setFlag(bool flag) = 0;
    // "\"-separated path from the project's root, with a reference.
    virtual IString* getPath() = 0;

protected:
    virtual ~IDataNode() = default;
};

struct IDataFolder : virtual IDataNode {
    // An enumerator over the children of the selected kinds, each asked for as the enumerator's
    // requested id (usually 60).
    virtual IEnum* enumerateChildren(std::int32_t select) = 0;
    virtual std::int32_t getChildCount() = 0;
    // The child of that name (compared as UTF-16), with a reference, or null.
    virtual IDataNode* findChild(IString* name) = 0;
    // A new file with a reference; null when the name is taken or empty.
    virtual IDataNode* addFile(IString* name, ISource* source, std::uint64_t size) = 0;
    // A new folder whose source is the given location ("null:" for none).
    virtual IDataFolder* addFolder(IString* name, IString* source) = 0;
    virtual bool removeChild(IDataNode* child) = 0;
    // The location of the source folder of the files added here; `flags` is kept as given.
    virtual void setSourceLocation(IString* location, std::int32_t flags) = 0;
    virtual IString* getSourceLocation() = 0;

protected:
    virtual ~IDataFolder() = default;
};

// Answered by project nodes (id 103): the source object behind them.
struct IFilesystemObjectCreator : virtual IInterface {
    virtual ISource* getSourceObject() = 0;

protected:
    virtual ~IFilesystemObjectCreator() = default;
};

}  // namespace vexa
