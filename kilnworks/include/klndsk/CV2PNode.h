// The nodes of the project volume: each stands for one node of an engine data project.
#pragma once

#include "klndsk/IP2VNode.h"
#include "vexa/CInterface_Impl.h"
#include "vexa/CPtr.h"
#include "vexa/IDirectory.h"

#include <vector>

namespace klndsk {

class CV2PDirectory;

// Reference counts are not locked: one volume and its nodes are used by one thread at a time.
class CV2PNode : public vexa::CInterface_Impl<vexa::INode, vexa::iid::Node>,
                 public virtual vexa::IFilesystemObjectCreator,
                 public virtual IP2VNode {
public:
    std::uint32_t AddRef() override { return CInterface_Impl::AddRef(); }
    std::uint32_t Release() override { return CInterface_Impl::Release(); }
    bool QueryInterface(vexa::InterfaceId id, void** out) override;

    // vexa::INode
    vexa::IDirectory* getParent() override;
    bool isLocked() override { return m_locked; }
    void setLocked(bool locked) override { m_locked = locked; }
    vexa::IString* getName() override;
    std::uint64_t getSize() override;
    std::uint64_t getStoredSize() override { return getSize(); }
    vexa::EngineTime* getTime(std::int32_t kind, vexa::EngineTime* out) override;
    std::intptr_t reservedQuery() override { return 0; }
    bool setName(vexa::IString* name) override;
    bool setTime(std::int32_t kind, const vexa::EngineTime* time) override;

    // vexa::IFilesystemObjectCreator: the project node's source.
    vexa::ISource* getSourceObject() override;

    // IP2VNode
    vexa::IDataNode* getProjectNode() override { return m_projectNode.share(); }
    std::int32_t getUserValue() override { return m_userValue; }
    void setUserValue(std::int32_t value) override { m_userValue = value; }

    // Takes the project node out of the object, which keeps none.
    virtual vexa::IDataNode* takeProjectNode() { return m_projectNode.detach(); }

    vexa::IDataNode* projectNode() const { return m_projectNode.get(); }
    void setParentDirectory(CV2PDirectory* parent) { m_parent = parent; }
    virtual bool isDirectory() const { return false; }

protected:
    CV2PNode(CV2PDirectory* parent, vexa::IDataNode* node);
    ~CV2PNode() override = default;

    CV2PDirectory* m_parent;  // not owned
    vexa::CPtr<vexa::IDataNode> m_projectNode;
    std::int32_t m_userValue = 0;
    bool m_locked = false;
};

class CV2PFile final : public CV2PNode, public virtual vexa::IFile {
public:
    // Answered with the object itself.
    static constexpr vexa::InterfaceId kSelfId = -1;

    static CV2PFile* create(CV2PDirectory* parent, vexa::IDataNode* node) { return new CV2PFile(parent, node); }

    std::uint32_t AddRef() override { return CV2PNode::AddRef(); }
    std::uint32_t Release() override { return CV2PNode::Release(); }
    bool QueryInterface(vexa::InterfaceId id, void** out) override;

    vexa::IReadStream* getSourceStream() override;
    bool isNotCounted() override;

private:
    CV2PFile(CV2PDirectory* parent, vexa::IDataNode* node) : CV2PNode(parent, node) {}
    ~CV2PFile() override = default;
};

class CV2PDirectory final : public CV2PNode, public virtual vexa::IDirectory {
public:
    // With `build`, the directory mirrors the whole project tree below its node at once.
    static CV2PDirectory* create(CV2PDirectory* parent, vexa::IDataFolder* folder, vexa::IInterface* streamCreator,
                                 bool build);

    std::uint32_t AddRef() override { return CV2PNode::AddRef(); }
    std::uint32_t Release() override { return CV2PNode::Release(); }
    bool QueryInterface(vexa::InterfaceId id, void** out) override;

    vexa::IDirectory* getParent() override;
    std::uint64_t getSize() override;

    bool populate(std::int32_t) override { return true; }
    void releaseChildren() override {}
    vexa::IEnum* enumerate(std::int32_t kind) override;
    vexa::IFile* addCopy(vexa::INode* node) override;
    vexa::IFile* addFile(vexa::IString* name, vexa::IReadStream* stream) override;
    vexa::IDirectory* addDirectory(vexa::IString* name) override;
    bool removeNode(vexa::INode* node) override;

    bool isDirectory() const override { return true; }
    std::int32_t fileCount() const { return m_files; }
    std::int32_t subdirectoryCount() const { return m_subdirectories; }
    std::int32_t childCount() const { return m_children; }
    const std::vector<vexa::CPtr<CV2PNode>>& children() const { return m_list; }

private:
    CV2PDirectory(CV2PDirectory* parent, vexa::IDataFolder* folder, vexa::IInterface* streamCreator);
    ~CV2PDirectory() override;

    void buildTree();
    vexa::IDataFolder* folder() const;
    // Gives the project folder its source location from the first file's source.
    void takeSourceLocationFrom(vexa::IDataNode* file);
    vexa::IFile* appendFile(vexa::IDataNode* node);

    std::vector<vexa::CPtr<CV2PNode>> m_list;
    vexa::CPtr<vexa::IInterface> m_streamCreator;
    std::int32_t m_files = 0;
    std::int32_t m_subdirectories = 0;
    std::int32_t m_children = 0;
};

}  // namespace klndsk
