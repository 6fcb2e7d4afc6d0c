// The nodes of the project volume.
#include "klndsk/CV2PNode.h"

#include "klndsk/V2PEngine.h"
#include "vexa/CEngineString.h"
#include "vexa/INameConverter.h"

#include <deque>
#include <string>

namespace klndsk {

namespace v2pnode {
template <class T>
bool answer(T* side, void** out) {
    side->AddRef();
    *out = side;
    return true;
}

// Enumerates the children of a directory that answer one interface id; a snapshot of the list is
// taken, so removing the current child does not disturb an enumeration.
class CV2PDirEnum final : public vexa::CInterface_Impl<vexa::IEnum, vexa::iid::Enum> {
public:
    CV2PDirEnum(CV2PDirectory* directory, vexa::InterfaceId id, std::vector<vexa::CPtr<CV2PNode>> children,
                std::size_t position)
        : m_directory(vexa::CPtr<CV2PDirectory>::retain(directory)), m_id(id), m_children(std::move(children)),
          m_position(position) {}

    std::int32_t getCount() override {
        switch (m_id) {
        case vexa::iid::Directory: return m_directory->subdirectoryCount();
        case vexa::iid::File: return m_directory->fileCount();
        default: return m_directory->childCount();
        }
    }
    bool hasNext() override {
        while (m_position < m_children.size() && !answers(m_children[m_position].get()))
            ++m_position;
        return m_position < m_children.size();
    }
    void reset() override {
        m_position = 0;
        hasNext();
    }
    void* next(vexa::InterfaceId id) override {
        if (!hasNext())
            return nullptr;
        void* out = nullptr;
        m_children[m_position++]->QueryInterface(id, &out);
        hasNext();
        return out;
    }
    vexa::IEnum* clone() override { return new CV2PDirEnum(m_directory.get(), m_id, m_children, m_position); }

private:
    bool answers(CV2PNode* node) {
        void* probe = nullptr;
        if (!node->QueryInterface(m_id, &probe))
            return false;
        static_cast<vexa::IInterface*>(node)->Release();
        return true;
    }

    vexa::CPtr<CV2PDirectory> m_directory;
    vexa::InterfaceId m_id;
    std::vector<vexa::CPtr<CV2PNode>> m_children;
    std::size_t m_position;
};

vexa::CPtr<vexa::IString> folderOfSource(vexa::IString* source) {
    const std::u16string text(source->text16(), static_cast<std::size_t>(source->length()));
    const std::size_t slash = text.rfind(u'/');
    const std::u16string folder = slash == std::u16string::npos ? text : text.substr(0, slash + 1);
    return vexa::CPtr<vexa::IString>::adopt(vexa::CEngineString::fromUtf16(folder));
}
}  // namespace v2pnode

CV2PNode::CV2PNode(CV2PDirectory* parent, vexa::IDataNode* node)
    : m_parent(parent), m_projectNode(vexa::CPtr<vexa::IDataNode>::retain(node)) {}

bool CV2PNode::QueryInterface(vexa::InterfaceId id, void** out) {
    using v2pnode::answer;
    switch (id) {
    case vexa::iid::Interface: return answer(static_cast<vexa::IInterface*>(static_cast<vexa::INode*>(this)), out);
    case vexa::iid::Node: return answer(static_cast<vexa::INode*>(this), out);
    case vexa::iid::FilesystemObjectCreator: return answer(static_cast<vexa::IFilesystemObjectCreator*>(this), out);
    case vexa::iid::P2VNode: return answer(static_cast<IP2VNode*>(this), out);
    default: *out = nullptr; return false;
    }
}

vexa::IDirectory* CV2PNode::getParent() {
    if (!m_parent)
        return nullptr;
    m_parent->AddRef();
    return static_cast<vexa::IDirectory*>(m_parent);
}

vexa::IString* CV2PNode::getName() { return m_projectNode ? m_projectNode->getName() : nullptr; }

std::uint64_t CV2PNode::getSize() { return m_projectNode ? m_projectNode->getSize() : 0; }

vexa::EngineTime* CV2PNode::getTime(std::int32_t kind, vexa::EngineTime* out) {
    if (kind != vexa::timekind::Modified && kind != vexa::timekind::Accessed)
        kind = vexa::timekind::Created;
    if (m_projectNode)
        m_projectNode->getTime(kind, out);
    return out;
}

bool CV2PNode::setName(vexa::IString* name) {
    if (m_projectNode)
        m_projectNode->setName(name);
    return true;
}

bool CV2PNode::setTime(std::int32_t kind, const vexa::EngineTime* time) {
    if (kind < 0 || kind > 2)
        return false;
    if (m_projectNode)
        m_projectNode->setTime(kind, time);
    return true;
}

vexa::ISource* CV2PNode::getSourceObject() {
    auto creator = vexa::CPtr<vexa::IFilesystemObjectCreator>::adopt(
        vexa::query<vexa::IFilesystemObjectCreator>(m_projectNode.get(), vexa::iid::FilesystemObjectCreator));
    return creator ? creator->getSourceObject() : nullptr;
}

bool CV2PFile::QueryInterface(vexa::InterfaceId id, void** out) {
    if (id == vexa::iid::File)
        return v2pnode::answer(static_cast<vexa::IFile*>(this), out);
    if (id == kSelfId)
        return v2pnode::answer(this, out);
    return CV2PNode::QueryInterface(id, out);
}

vexa::IReadStream* CV2PFile::getSourceStream() {
    auto manager = v2pEngineManager();
    if (!manager || !m_projectNode)
        return nullptr;
    auto source = vexa::CPtr<vexa::IString>::adopt(m_projectNode->getSourceString());
    return manager->openLocation(source.get());
}

bool CV2PFile::isNotCounted() {
    void* special = nullptr;
    if (!m_projectNode || !m_projectNode->QueryInterface(vexa::iid::SpecialFile, &special))
        return false;
    static_cast<vexa::IInterface*>(special)->Release();
    return true;
}

CV2PDirectory::CV2PDirectory(CV2PDirectory* parent, vexa::IDataFolder* folder, vexa::IInterface* streamCreator)
    : CV2PNode(parent, folder), m_streamCreator(vexa::CPtr<vexa::IInterface>::retain(streamCreator)) {}

CV2PDirectory::~CV2PDirectory() {
    for (auto& child : m_list)
        child->setParentDirectory(nullptr);
}

CV2PDirectory* CV2PDirectory::create(CV2PDirectory* parent, vexa::IDataFolder* folder, vexa::IInterface* streamCreator,
                                     bool build) {
    auto* directory = new CV2PDirectory(parent, folder, streamCreator);
    if (build)
        directory->buildTree();
    return directory;
}

bool CV2PDirectory::QueryInterface(vexa::InterfaceId id, void** out) {
    if (id == vexa::iid::Directory)
        return v2pnode::answer(static_cast<vexa::IDirectory*>(this), out);
    if (id == vexa::iid::FilesystemObjectCreator) {
        *out = nullptr;
        return false;
    }
    return CV2PNode::QueryInterface(id, out);
}

vexa::IDataFolder* CV2PDirectory::folder() const { return dynamic_cast<vexa::IDataFolder*>(m_projectNode.get()); }

vexa::IDirectory* CV2PDirectory::getParent() {
    // The root is its own parent.
    if (!m_parent) {
        AddRef();
        return static_cast<vexa::IDirectory*>(this);
    }
    return CV2PNode::getParent();
}

std::uint64_t CV2PDirectory::getSize() {
    std::uint64_t total = 0;
    for (auto& child : m_list)
        total += child->getStoredSize();
    return total;
}

void CV2PDirectory::buildTree() {
    std::deque<std::pair<CV2PDirectory*, vexa::IDataFolder*>> queue;
    queue.emplace_back(this, folder());
    while (!queue.empty()) {
        auto [directory, projectFolder] = queue.front();
        queue.pop_front();
        if (!projectFolder)
            continue;
        auto children = vexa::CPtr<vexa::IEnum>::adopt(projectFolder->enumerateChildren(vexa::dataselect::All));
        while (children && children->hasNext()) {
            auto child = vexa::CPtr<vexa::IDataNode>::adopt(static_cast<vexa::IDataNode*>(children->next(vexa::iid::DataNode)));
            if (!child)
                continue;
            ++directory->m_children;
            const std::int32_t kind = child->getKind();
            if (kind == vexa::datakind::Folder) {
                auto childFolder = vexa::CPtr<vexa::IDataFolder>::adopt(
                    vexa::query<vexa::IDataFolder>(child.get(), vexa::iid::DataFolder));
                if (!childFolder)
                    continue;
                auto made = vexa::CPtr<CV2PDirectory>::adopt(new CV2PDirectory(directory, childFolder.get(), m_streamCreator.get()));
                directory->m_list.push_back(vexa::CPtr<CV2PNode>::retain(made.get()));
                ++directory->m_subdirectories;
                queue.emplace_back(made.get(), dynamic_cast<vexa::IDataFolder*>(made->projectNode()));
            } else if (kind == vexa::datakind::File || kind == vexa::datakind::GeneratedFile) {
                if (directory->m_files == 0)
                    directory->takeSourceLocationFrom(child.get());
                directory->m_list.push_back(vexa::CPtr<CV2PNode>::adopt(CV2PFile::create(directory, child.get())));
                ++directory->m_files;
            }
        }
    }
}

void CV2PDirectory::takeSourceLocationFrom(vexa::IDataNode* file) {
    vexa::IDataFolder* projectFolder = folder();
    if (!projectFolder || !file)
        return;
    auto source = vexa::CPtr<vexa::IString>::adopt(file->getSourceString());
    if (source)
        projectFolder->setSourceLocation(v2pnode::folderOfSource(source.get()).get(), 0);
}

vexa::IEnum* CV2PDirectory::enumerate(std::int32_t kind) {
    vexa::InterfaceId id;
    switch (kind) {
    case vexa::dirkind::Directories: id = vexa::iid::Directory; break;
    case vexa::dirkind::Files: id = vexa::iid::File; break;
    case vexa::dirkind::All: id = vexa::iid::Node; break;
    default: return nullptr;
    }
    auto* enumerator = new v2pnode::CV2PDirEnum(this, id, m_list, 0);
    enumerator->reset();
    return enumerator;
}

vexa::IFile* CV2PDirectory::appendFile(vexa::IDataNode* node) {
    if (!node)
        return nullptr;
    auto file = vexa::CPtr<CV2PFile>::adopt(CV2PFile::create(this, node));
    m_list.push_back(vexa::CPtr<CV2PNode>::retain(file.get()));
    ++m_files;
    ++m_children;
    file->AddRef();
    return static_cast<vexa::IFile*>(file.get());
}

vexa::IFile* CV2PDirectory::addCopy(vexa::INode* node) {
    vexa::IDataFolder* projectFolder = folder();
    auto creator = vexa::CPtr<vexa::IFilesystemObjectCreator>::adopt(
        vexa::query<vexa::IFilesystemObjectCreator>(node, vexa::iid::FilesystemObjectCreator));
    if (!projectFolder || !creator)
        return nullptr;
    auto source = vexa::CPtr<vexa::ISource>::adopt(creator->getSourceObject());
    auto name = vexa::CPtr<vexa::IString>::adopt(node->getName());
    auto added = vexa::CPtr<vexa::IDataNode>::adopt(projectFolder->addFile(name.get(), source.get(), node->getSize()));
    return appendFile(added.get());
}

vexa::IFile* CV2PDirectory::addFile(vexa::IString* name, vexa::IReadStream* stream) {
    vexa::IDataFolder* projectFolder = folder();
    if (!projectFolder || !stream)
        return nullptr;
    auto source = vexa::CPtr<vexa::ISource>::adopt(vexa::query<vexa::ISource>(stream, vexa::iid::SourceAccess));
    vexa::CPtr<vexa::IString> fileName = vexa::CPtr<vexa::IString>::retain(name);
    if (auto converter = vexa::CPtr<vexa::INameConverter>::adopt(
            vexa::query<vexa::INameConverter>(m_streamCreator.get(), vexa::iid::NameConverter))) {
        if (auto converted = vexa::CPtr<vexa::IString>::adopt(converter->convertNameToString(0, name, 0)))
            fileName = converted;
    }
    auto added = vexa::CPtr<vexa::IDataNode>::adopt(projectFolder->addFile(fileName.get(), source.get(), stream->getSize()));
    if (!added)
        return nullptr;
    if (m_files == 0)
        takeSourceLocationFrom(added.get());
    return appendFile(added.get());
}

vexa::IDirectory* CV2PDirectory::addDirectory(vexa::IString* name) {
    vexa::IDataFolder* projectFolder = folder();
    if (!projectFolder)
        return nullptr;
    auto nullSource = v2pNullSource();
    auto added = vexa::CPtr<vexa::IDataFolder>::adopt(projectFolder->addFolder(name, nullSource.get()));
    if (!added)
        return nullptr;
    auto directory = vexa::CPtr<CV2PDirectory>::adopt(new CV2PDirectory(this, added.get(), m_streamCreator.get()));
    m_list.push_back(vexa::CPtr<CV2PNode>::retain(directory.get()));
    ++m_subdirectories;
    ++m_children;
    return static_cast<vexa::IDirectory*>(directory.detach());
}

bool CV2PDirectory::removeNode(vexa::INode* node) {
    for (auto it = m_list.begin(); it != m_list.end(); ++it) {
        if (static_cast<vexa::INode*>(it->get()) != node)
            continue;
        vexa::CPtr<CV2PNode> child = std::move(*it);
        m_list.erase(it);
        if (child->isDirectory())
            --m_subdirectories;
        else
            --m_files;
        --m_children;
        child->setParentDirectory(nullptr);
        auto projectNode = vexa::CPtr<vexa::IDataNode>::adopt(child->takeProjectNode());
        if (vexa::IDataFolder* projectFolder = folder())
            projectFolder->removeChild(projectNode.get());
        // The caller handed its reference over with the call.
        child->Release();
        return true;
    }
    return false;
}

}  // namespace klndsk
