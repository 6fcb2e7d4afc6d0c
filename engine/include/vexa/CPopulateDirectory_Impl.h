// Our directory populator: fills a directory of a disc project from local folders or another directory.
#pragma once

#include "vexa/CInterface_Impl.h"
#include "vexa/CPtr.h"
#include "vexa/IManager.h"
#include "vexa/IPopulateDirectory.h"

#include <string>

namespace vexa {

// Folders are filled breadth first, each folder's entries in name order. Symbolic links to folders
// are passed over, so a link can neither pull in a tree from elsewhere nor make the walk loop.
// One populator runs one population at a time, on the caller's thread.
class CPopulateDirectory_Impl : public CInterface_Impl<IPopulateDirectory, iid::PopulateDirectory> {
public:
    // Keeps a reference to the engine manager for the populator's life.
    explicit CPopulateDirectory_Impl(IManager* manager);

    INode* addFile(ISource* source, IDirectory* target, IPopulateDirectoryFeedback* feedback, IString* name) override;
    std::int16_t populate(IString* sourcePath, IDirectory* target, std::int32_t flags,
                          IPopulateDirectoryFeedback* feedback, ISourceMapper* mapper, bool reportProgress) override;
    std::int16_t populateFromDirectory(IDirectory* source, IDirectory* target, std::int32_t flags,
                                       IPopulateDirectoryFeedback* feedback) override;
    IStringToInterfaceMap* mapChildren(IDirectory* directory) override;
    std::int32_t resolveCollision(IDirectory* target, INode** node, IStringToInterfaceMap* children,
                                  IPopulateDirectoryFeedback* feedback) override;

    // The same resolution keyed by a name the caller gives.
    std::int32_t resolveCollisionByName(IDirectory* target, INode** node, IString* name,
                                        IStringToInterfaceMap* children, IPopulateDirectoryFeedback* feedback);

protected:
    ~CPopulateDirectory_Impl() override = default;

    IManager* manager() const { return m_manager.get(); }

private:
    CPtr<ISource> makeSource(IString* nameOrUri, ISource* parent, std::int32_t flags, ISourceMapper* mapper);
    CPtr<IString> makeString(const std::string& utf8);

    CPtr<IManager> m_manager;
};

}  // namespace vexa
