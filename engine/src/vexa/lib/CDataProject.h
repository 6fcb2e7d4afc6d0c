// The engine's data project: a tree of folders and files with their sources, a label and file systems.
#pragma once

#include "vexa/CInterface_Impl.h"
#include "vexa/CPtr.h"
#include "vexa/IDataComponent.h"

#include <string>
#include <vector>

namespace vexa::lib {

// A folder or a file of a data project. Folders answer id 61, every node 60 and 103. Names may
// repeat for a moment: the populators add first and settle collisions afterwards.
class CDataNode final : public CThreadSafeInterface_Impl<IDataFolder, iid::DataNode>,
                        public virtual IFilesystemObjectCreator {
public:
    static CDataNode* createFolder(IString* name, IString* source);
    static CDataNode* createFile(IString* name, ISource* source, std::uint64_t size, std::int32_t kind);

    std::uint32_t AddRef() override { return CThreadSafeInterface_Impl::AddRef(); }
    std::uint32_t Release() override { return CThreadSafeInterface_Impl::Release(); }
    bool QueryInterface(InterfaceId id, void** out) override;

    IDataFolder* getParentFolder() override;
    std::int32_t getKind() override { return m_kind; }
    IString* getName() override { return m_name.share(); }
    bool setName(IString* name) override;
    std::uint64_t getSize() override;
    EngineTime* getTime(std::int32_t kind, EngineTime* out) override;
    bool setTime(std::int32_t kind, const EngineTime* time) override;
    ISource* getSource() override { return m_source.share(); }
    IString* getSourceString() override;
    IString* getEmbeddingUri() override { return m_embeddingUri.share(); }
    bool getFlag() override { return m_flag; }
    void setFlag(bool flag) override { m_flag = flag; }
    IString* getPath() override;

    IEnum* enumerateChildren(std::int32_t select) override;
    std::int32_t getChildCount() override { return static_cast<std::int32_t>(m_children.size()); }
    IDataNode* findChild(IString* name) override;
    IDataNode* addFile(IString* name, ISource* source, std::uint64_t size) override;
    IDataFolder* addFolder(IString* name, IString* source) override;
    bool removeChild(IDataNode* child) override;
    void setSourceLocation(IString* location, std::int32_t flags) override;
    IString* getSourceLocation() override { return m_sourceLocation.share(); }

    ISource* getSourceObject() override { return m_source.share(); }

    bool isFolder() const { return m_kind == datakind::Folder; }
    const std::vector<CPtr<CDataNode>>& children() const { return m_children; }
    // Adds an existing node (taken from a project file) below this folder.
    void adopt(CDataNode* child);
    void removeAll();

private:
    CDataNode(std::int32_t kind, IString* name);
    ~CDataNode() override;

    std::int32_t m_kind;
    CPtr<IString> m_name;
    CPtr<ISource> m_source;
    CPtr<IString> m_folderSource;
    CPtr<IString> m_sourceLocation;
    CPtr<IString> m_embeddingUri;
    std::uint64_t m_size = 0;
    EngineTime m_times[3]{};
    bool m_flag = false;
    CDataNode* m_parent = nullptr;
    std::vector<CPtr<CDataNode>> m_children;
};

class CDataComponent final : public CThreadSafeInterface_Impl<IDataComponent, iid::DataComponent> {
public:
    static CDataComponent* create();

    bool QueryInterface(InterfaceId id, void** out) override;
    const char* getKind() override { return "Data"; }
    IDataFolder* getRootFolder() override;
    IString* getLabel() override { return m_label.share(); }
    bool setLabel(IString* label) override;
    void clearFileSystems() override { m_fileSystems.clear(); }
    bool addFileSystem(IString* name) override;
    std::int32_t getFileSystemCount() override { return static_cast<std::int32_t>(m_fileSystems.size()); }
    IString* getFileSystemAt(std::int32_t index) override;
    bool hasFileSystem(const char* name) override;
    void reset() override;
    std::int64_t getNodeCount() override;

    CDataNode* root() const { return m_root.get(); }

    // True for the names addFileSystem accepts.
    static bool isKnownFileSystem(const char* name);

private:
    CDataComponent();
    ~CDataComponent() override = default;

    CPtr<CDataNode> m_root;
    CPtr<IString> m_label;
    std::vector<CPtr<IString>> m_fileSystems;
};

class CDataProject final : public CThreadSafeInterface_Impl<IDataDiscProject, iid::DataDiscProject> {
public:
    // `kind` "data" or "dataex"; new projects request ISO 9660 level 2 and Joliet.
    static CDataProject* create(const char* kind);

    bool QueryInterface(InterfaceId id, void** out) override;
    const char* getProjectKind() override { return m_kind.c_str(); }
    IString* getSubtype() override { return m_subtype.share(); }
    void setSubtype(IString* subtype) override { m_subtype = CPtr<IString>::retain(subtype); }
    std::int32_t getItemCount() override { return 1; }
    void* getItem(std::int32_t index, InterfaceId id) override;
    void* findItem(const char* kind, InterfaceId id) override;
    bool getSettingsFlag() override { return m_settingsFlag; }
    void setSettingsFlag(bool flag) override { m_settingsFlag = flag; }
    bool isFinalizeRequired() override { return false; }
    IDataComponent* getDataComponent() override { return m_data.share(); }

    CDataComponent* data() const { return m_data.get(); }

private:
    explicit CDataProject(const char* kind);
    ~CDataProject() override = default;

    std::string m_kind;
    CPtr<IString> m_subtype;
    CPtr<CDataComponent> m_data;
    bool m_settingsFlag = false;
};

}  // namespace vexa::lib
