// The engine's data project.
#include "CDataProject.h"

#include "CObjectEnum.h"
#include "vexa/CEngineString.h"
#include "vexa/INode.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace vexa::lib {

namespace dataproject {
bool sameText(IString* a, IString* b) {
    if (!a || !b)
        return false;
    return a->length() == b->length() &&
           std::memcmp(a->text16(), b->text16(), static_cast<std::size_t>(a->length()) * sizeof(char16_t)) == 0;
}

bool equalsNoCase(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b) {
        char x = *a;
        char y = *b;
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return *a == *b;
}

template <class T>
bool answer(T* side, void** out) {
    side->AddRef();
    *out = side;
    return true;
}
}  // namespace dataproject

CDataNode::CDataNode(std::int32_t kind, IString* name) : m_kind(kind), m_name(CPtr<IString>::retain(name)) {
    if (!m_name)
        m_name = CPtr<IString>::adopt(CEngineString::fromUtf16(u""));
}

CDataNode::~CDataNode() {
    for (auto& child : m_children)
        child->m_parent = nullptr;
}

CDataNode* CDataNode::createFolder(IString* name, IString* source) {
    auto* node = new CDataNode(datakind::Folder, name);
    node->m_folderSource = CPtr<IString>::retain(source);
    return node;
}

CDataNode* CDataNode::createFile(IString* name, ISource* source, std::uint64_t size, std::int32_t kind) {
    auto* node = new CDataNode(kind == datakind::GeneratedFile ? kind : datakind::File, name);
    node->m_source = CPtr<ISource>::retain(source);
    node->m_size = size;
    return node;
}

bool CDataNode::QueryInterface(InterfaceId id, void** out) {
    using dataproject::answer;
    switch (id) {
    case iid::Interface: return answer(static_cast<IInterface*>(static_cast<IDataNode*>(this)), out);
    case iid::DataNode: return answer(static_cast<IDataNode*>(this), out);
    case iid::FilesystemObjectCreator: return answer(static_cast<IFilesystemObjectCreator*>(this), out);
    case iid::DataFolder:
        if (isFolder())
            return answer(static_cast<IDataFolder*>(this), out);
        break;
    default: break;
    }
    *out = nullptr;
    return false;
}

IDataFolder* CDataNode::getParentFolder() {
    if (!m_parent)
        return nullptr;
    m_parent->AddRef();
    return static_cast<IDataFolder*>(m_parent);
}

bool CDataNode::setName(IString* name) {
    if (!name || name->length() == 0)
        return false;
    m_name = CPtr<IString>::retain(name);
    return true;
}

std::uint64_t CDataNode::getSize() {
    if (!isFolder())
        return m_size;
    std::uint64_t total = 0;
    for (auto& child : m_children)
        total += child->getSize();
    return total;
}

EngineTime* CDataNode::getTime(std::int32_t kind, EngineTime* out) {
    if (out)
        *out = m_times[kind >= 0 && kind <= 2 ? kind : timekind::Created];
    return out;
}

bool CDataNode::setTime(std::int32_t kind, const EngineTime* time) {
    if (kind < 0 || kind > 2 || !time)
        return false;
    m_times[kind] = *time;
    return true;
}

IString* CDataNode::getSourceString() {
    if (m_source)
        return m_source->location();
    if (m_folderSource)
        return m_folderSource.share();
    return CEngineString::fromUtf8(kNullSource);
}

IString* CDataNode::getPath() {
    std::u16string path;
    for (CDataNode* node = this; node && node->m_parent; node = node->m_parent)
        path = u"\\" + std::u16string(node->m_name->text16(), static_cast<std::size_t>(node->m_name->length())) + path;
    return CEngineString::fromUtf16(path.empty() ? std::u16string(u"\\") : path);
}

IEnum* CDataNode::enumerateChildren(std::int32_t select) {
    CObjectEnum::List list;
    for (auto& child : m_children) {
        const bool wanted = child->isFolder()                            ? (select & dataselect::Folders)
                            : child->m_kind == datakind::GeneratedFile ? (select & dataselect::GeneratedFiles)
                                                                         : (select & dataselect::Files);
        if (wanted)
            list.push_back(CPtr<IInterface>::retain(static_cast<IDataNode*>(child.get())));
    }
    return CObjectEnum::create(std::move(list));
}

IDataNode* CDataNode::findChild(IString* name) {
    for (auto& child : m_children)
        if (dataproject::sameText(child->m_name.get(), name)) {
            child->AddRef();
            return static_cast<IDataNode*>(child.get());
        }
    return nullptr;
}

IDataNode* CDataNode::addFile(IString* name, ISource* source, std::uint64_t size) {
    if (!isFolder() || !name || name->length() == 0)
        return nullptr;
    auto child = CPtr<CDataNode>::adopt(createFile(name, source, size, datakind::File));
    adopt(child.get());
    return static_cast<IDataNode*>(child.detach());
}

IDataFolder* CDataNode::addFolder(IString* name, IString* source) {
    if (!isFolder() || !name || name->length() == 0)
        return nullptr;
    auto child = CPtr<CDataNode>::adopt(createFolder(name, source));
    adopt(child.get());
    return static_cast<IDataFolder*>(child.detach());
}

void CDataNode::adopt(CDataNode* child) {
    if (!child)
        return;
    child->m_parent = this;
    m_children.push_back(CPtr<CDataNode>::retain(child));
}

bool CDataNode::removeChild(IDataNode* child) {
    for (auto it = m_children.begin(); it != m_children.end(); ++it) {
        if (static_cast<IDataNode*>(it->get()) == child) {
            (*it)->m_parent = nullptr;
            m_children.erase(it);
            return true;
        }
    }
    return false;
}

void CDataNode::removeAll() {
    for (auto& child : m_children)
        child->m_parent = nullptr;
    m_children.clear();
}

void CDataNode::setSourceLocation(IString* location, std::int32_t) {
    m_sourceLocation = CPtr<IString>::retain(location);
}

CDataComponent::CDataComponent()
    : m_root(CPtr<CDataNode>::adopt(CDataNode::createFolder(nullptr, nullptr))),
      m_label(CPtr<IString>::adopt(CEngineString::fromUtf8("My Disc"))) {}

CDataComponent* CDataComponent::create() { return new CDataComponent; }

bool CDataComponent::QueryInterface(InterfaceId id, void** out) {
    if (id == iid::ProjectItem)
        return dataproject::answer(static_cast<IProjectItem*>(this), out);
    return CThreadSafeInterface_Impl::QueryInterface(id, out);
}

IDataFolder* CDataComponent::getRootFolder() {
    m_root->AddRef();
    return static_cast<IDataFolder*>(m_root.get());
}

bool CDataComponent::setLabel(IString* label) {
    if (!label)
        return false;
    m_label = CPtr<IString>::retain(label);
    return true;
}

bool CDataComponent::isKnownFileSystem(const char* name) {
    if (!name)
        return false;
    for (const char* known : {fsname::IsoLevel1, fsname::IsoLevel2, fsname::Romeo, fsname::Joliet, fsname::Udf,
                              fsname::Primary, fsname::Secondary})
        if (dataproject::equalsNoCase(name, known))
            return true;
    // "UDF 1.02" ... "UDF 2.60"
    return std::strncmp(name, "UDF ", 4) == 0 && std::strlen(name) == 8;
}

bool CDataComponent::addFileSystem(IString* name) {
    if (!name || !isKnownFileSystem(name->text8()))
        return false;
    if (!hasFileSystem(name->text8()))
        m_fileSystems.push_back(CPtr<IString>::retain(name));
    return true;
}

IString* CDataComponent::getFileSystemAt(std::int32_t index) {
    if (index < 0 || index >= getFileSystemCount())
        return nullptr;
    return m_fileSystems[static_cast<std::size_t>(index)].share();
}

bool CDataComponent::hasFileSystem(const char* name) {
    if (!name)
        return false;
    return std::any_of(m_fileSystems.begin(), m_fileSystems.end(),
                       [name](const CPtr<IString>& fs) { return dataproject::equalsNoCase(fs->text8(), name); });
}

void CDataComponent::reset() { m_root->removeAll(); }

std::int64_t CDataComponent::getNodeCount() {
    std::int64_t count = 0;
    std::vector<CDataNode*> pending{m_root.get()};
    while (!pending.empty()) {
        CDataNode* folder = pending.back();
        pending.pop_back();
        for (auto& child : folder->children()) {
            ++count;
            if (child->isFolder())
                pending.push_back(child.get());
        }
    }
    return count;
}

CDataProject::CDataProject(const char* kind) : m_kind(kind), m_data(CPtr<CDataComponent>::adopt(CDataComponent::create())) {
    for (const char* name : {fsname::IsoLevel2, fsname::Joliet}) {
        auto text = CPtr<IString>::adopt(CEngineString::fromUtf8(name));
        m_data->addFileSystem(text.get());
    }
}

CDataProject* CDataProject::create(const char* kind) { return new CDataProject(kind); }

bool CDataProject::QueryInterface(InterfaceId id, void** out) {
    if (id == iid::Project)
        return dataproject::answer(static_cast<IProject*>(this), out);
    return CThreadSafeInterface_Impl::QueryInterface(id, out);
}

void* CDataProject::getItem(std::int32_t index, InterfaceId id) {
    void* out = nullptr;
    if (index == 0)
        m_data->QueryInterface(id, &out);
    return out;
}

void* CDataProject::findItem(const char* kind, InterfaceId id) {
    if (!kind || !dataproject::equalsNoCase(kind, "Data"))
        return nullptr;
    return getItem(0, id);
}

}  // namespace vexa::lib
