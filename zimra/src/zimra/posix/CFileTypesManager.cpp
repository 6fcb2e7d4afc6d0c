// File types of this platform from the freedesktop MIME database, and help files.
#include "zimra/posix/CFileTypesManager.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>

#include "zimra/CConstArray.h"
#include "zimra/CGlobalObjFactory.h"
#include "zimra/CMimeTypeTable.h"
#include "zimra/CURI.h"
#include "zimra/Create.h"
#include "zimra/IPathes.h"
#include "zimra/Localize.h"
#include "zimra/MessageText.h"
#include "zimra/posix/CShellCommands.h"

namespace zimra {

namespace posix {

namespace filetypes {

std::string lower(std::string text) {
    for (char& c : text)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return text;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {};
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The English comment of a MIME type's description file (the first <comment> without a language).
std::string commentOf(const std::string& mimeType) {
    if (mimeType.find("..") != std::string::npos || std::count(mimeType.begin(), mimeType.end(), '/') != 1)
        return {};
    for (const std::string& folder : CShellCommands::dataFolders()) {
        const std::string text = readFile(folder + "/mime/" + mimeType + ".xml");
        for (size_t at = text.find("<comment"); at != std::string::npos; at = text.find("<comment", at + 1)) {
            const size_t close = text.find('>', at);
            if (close == std::string::npos || text.compare(at, 9, "<comment>") != 0)
                continue;
            const size_t end = text.find("</comment>", close);
            if (end == std::string::npos)
                break;
            std::string comment = text.substr(close + 1, end - close - 1);
            // The five predefined entities are all a comment may hold.
            for (const auto& [entity, character] : {std::pair<const char*, const char*>{"&lt;", "<"},
                                                    {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"},
                                                    {"&amp;", "&"}}) {
                for (size_t found; (found = comment.find(entity)) != std::string::npos;)
                    comment.replace(found, std::strlen(entity), character);
            }
            return comment;
        }
    }
    return {};
}

struct GroupDescription {
    int32_t type;
    const char* key;
    const char16_t* english;
};

constexpr GroupDescription kGroups[] = {
    {2, "zimra.CFileTypesManager.ImageFiles", u"Image Files"},
    {3, "zimra.CFileTypesManager.AudioFiles", u"Audio Files"},
    {4, "zimra.CFileTypesManager.VideoFiles", u"Video Files"},
    {1, "zimra.CFileTypesManager.TextFiles", u"Text Files"},
    {5, "zimra.CFileTypesManager.CompressedFiles", u"Compressed Files"},
    {7, "zimra.CFileTypesManager.SystemFiles", u"System Files"},
};

}  // namespace filetypes

P<IConstEnum> CFileType::getExtensions() {
    P<CConstArray> array = create<CConstArray>();
    for (const String& extension : extensions)
        array->add(PC<IBase>(extension.getPointer()));
    return array->createEnum();
}

int32_t CFileTypesManager::perceivedTypeOf(const std::string& mimeType) {
    const std::string media = mimeType.substr(0, mimeType.find('/'));
    if (media == "text")
        return 1;
    if (media == "image")
        return 2;
    if (media == "audio")
        return 3;
    if (media == "video")
        return 4;
    static const char* const kCompressed[] = {"application/zip", "application/gzip", "application/x-7z-compressed",
                                              "application/x-bzip", "application/x-bzip2", "application/x-xz",
                                              "application/x-rar", "application/vnd.rar", "application/x-tar",
                                              "application/x-compressed-tar", "application/zstd",
                                              "application/x-lzma", "application/x-cpio", "application/x-zstd"};
    for (const char* type : kCompressed) {
        if (mimeType == type)
            return 5;
    }
    static const char* const kSystem[] = {"application/x-sharedlib", "application/x-executable",
                                          "application/x-msdownload", "application/x-object",
                                          "application/x-core", "application/x-desktop"};
    for (const char* type : kSystem) {
        if (mimeType == type)
            return 7;
    }
    return 0;
}

void CFileTypesManager::loadGlobs() {
    if (globsLoaded)
        return;
    globsLoaded = true;
    std::map<std::string, int> weights;
    for (const std::string& folder : CShellCommands::dataFolders()) {
        std::istringstream lines(filetypes::readFile(folder + "/mime/globs2"));
        std::string line;
        while (std::getline(lines, line)) {
            // weight:type:pattern[:flags]; only plain "*.ext" patterns name an extension.
            if (line.empty() || line[0] == '#')
                continue;
            const size_t first = line.find(':');
            const size_t second = first == std::string::npos ? first : line.find(':', first + 1);
            if (second == std::string::npos)
                continue;
            const int weight = std::atoi(line.substr(0, first).c_str());
            const std::string type = line.substr(first + 1, second - first - 1);
            std::string pattern = line.substr(second + 1);
            pattern = pattern.substr(0, pattern.find(':'));
            if (pattern.size() < 3 || pattern.compare(0, 2, "*.") != 0 ||
                pattern.find_first_of("*?[", 2) != std::string::npos)
                continue;
            const std::string extension = filetypes::lower(pattern.substr(1));
            const auto known = weights.find(extension);
            if (known != weights.end() && known->second >= weight)
                continue;
            if (known == weights.end())
                extensionsInOrder.push_back(extension);
            weights[extension] = weight;
            typeOfExtension[extension] = type;
        }
    }
}

std::string CFileTypesManager::mimeTypeOf(const std::string& extension) {
    loadGlobs();
    const auto found = typeOfExtension.find(extension);
    if (found != typeOfExtension.end())
        return found->second;
    return CMimeTypeTable().getMimeType(extension);
}

P<CFileType> CFileTypesManager::makeType(const std::string& mimeType, const std::string& extension) {
    const std::string description = filetypes::commentOf(mimeType);
    if (mimeType.empty() || description.empty())
        return nullptr;
    P<CFileType> type = create<CFileType>();
    type->setDescription(fromUTF8(description));
    if (!extension.empty())
        type->addExtension(fromUTF8(extension));
    type->setPerceivedType(perceivedTypeOf(mimeType));
    type->setIconURI(createURI(fromUTF8("mimeicon:" + mimeType)));
    // The desktop's default application for the type; nothing when the desktop names none.
    const std::optional<std::string> entry =
        CShellCommands::firstOutputLine(CShellCommands::defaultApplicationCommand(mimeType));
    if (entry && !entry->empty()) {
        const std::string id = entry->substr(0, entry->find(';'));
        type->setApplicationName(fromUTF8(CShellCommands::desktopEntryValue(CShellCommands::desktopEntryText(id), "Name")));
        const std::string program = CShellCommands::executableOfDesktopEntry(id);
        if (!program.empty())
            type->setApplicationURI(CGlobalObjFactory::get<IPathes>()->pathToURI(fromUTF8(program)));
    }
    return type;
}

P<IFileType> CFileTypesManager::getFileTypeForExtension(const String& given) {
    std::string extension = filetypes::lower(detail::utf8Of(given));
    if (!extension.empty() && extension[0] != '.')
        extension = "." + extension;
    std::lock_guard<std::recursive_mutex> lock(mutex);
    const auto cached = cache.find(extension);
    if (cached != cache.end())
        return cached->second;
    // An extension without a description is asked again next time.
    P<CFileType> type = makeType(mimeTypeOf(extension), extension);
    if (type)
        cache[extension] = type;
    return type;
}

P<IFileType> CFileTypesManager::getFileTypeForURI(const IURI& uri) {
    if (!uri.isFolderPath()) {
        const String extension = uri.getExtension();
        return extension->isNull() || extension->isEmpty() ? nullptr : getFileTypeForExtension(extension);
    }
    // A folder's type is its own, kept by its local path.
    const String path = CGlobalObjFactory::get<IPathes>()->uriToPath(uri, false);
    const std::string key = filetypes::lower(path->isNull() ? std::string() : detail::utf8Of(path));
    std::lock_guard<std::recursive_mutex> lock(mutex);
    const auto cached = cache.find(key);
    if (!key.empty() && cached != cache.end())
        return cached->second;
    P<CFileType> type = makeType("inode/directory", "");
    if (type && !key.empty())
        cache[key] = type;
    return type;
}

bool CFileTypesManager::enumerateFileTypes(IFileTypeVisitor& visitor, int32_t argument) {
    std::lock_guard<std::recursive_mutex> lock(mutex);
    if (loaded) {
        for (const P<IFileType>& type : types) {
            if (!visitor.visit(*type, argument))
                return false;
        }
        return true;
    }
    types.clear();
    loadGlobs();
    std::map<int32_t, std::vector<P<IFileType>>> members;
    for (const std::string& extension : extensionsInOrder) {
        P<IFileType> type = getFileTypeForExtension(fromUTF8(extension));
        if (!type)
            continue;
        types.push_back(type);
        if (type->getPerceivedType() != 0)
            members[type->getPerceivedType()].push_back(type);
        // A walk stopped here starts again next time.
        if (!visitor.visit(*type, argument))
            return false;
    }
    for (const filetypes::GroupDescription& group : filetypes::kGroups) {
        const auto found = members.find(group.type);
        if (found == members.end())
            continue;
        P<CFileType> type = create<CFileType>();
        type->setGroup(true);
        type->setPerceivedType(group.type);
        type->setDescription(getPerceivedTypeName(group.type));
        for (const P<IFileType>& member : found->second) {
            if (!type->getIconURI())
                type->setIconURI(member->getIconURI());
            for (P<IConstEnum> extensions = member->getExtensions(); extensions->hasMoreElements();)
                type->addExtension(String(dynamic_cast<const IString*>(extensions->nextConst().get())));
        }
        types.push_back(type);
        visitor.visit(*type, argument);
    }
    loaded = true;
    return true;
}

std::string CChmHelp::targetOf(const std::string& path, const std::string& topic) {
    if (topic.empty())
        return path;
    std::string page = topic;
    for (char& c : page)
        c = c == '.' || c == '/' ? '_' : c;
    const size_t hash = page.find('#');
    page.insert(hash == std::string::npos ? page.size() : hash, ".htm");
    return path + "::/" + page;
}

void CChmHelp::showTopic(const String&) {
    // The desktop's viewers take the file, not a page inside it: the file opens at its start.
    const String path = CGlobalObjFactory::get<IPathes>()->uriToPath(*file, false);
    if (!path->isNull() && !path->isEmpty())
        CShellCommands::startDetached(CShellCommands::openCommand(detail::utf8Of(path)));
}

P<IHelp> CHelpManager::createHelp(const IURI& helpFile) {
    const String extension = helpFile.getExtension();
    if (extension->isNull() || filetypes::lower(detail::utf8Of(extension)) != ".chm")
        return nullptr;
    return create<CChmHelp>(P<IURI>(helpFile.clone()));
}

}  // namespace posix

template <>
P<IFileTypesManager>& createSingleton<IFileTypesManager>(P<IFileTypesManager>& out) {
    out = create<posix::CFileTypesManager>();
    return out;
}

template <>
P<IHelpManager>& createSingleton<IHelpManager>(P<IHelpManager>& out) {
    out = create<posix::CHelpManager>();
    return out;
}

P<IFileTypesManager> getFileTypesManager() { return CGlobalObjFactory::get<IFileTypesManager>(); }

String getPerceivedTypeName(int32_t perceivedType) {
    for (const posix::filetypes::GroupDescription& group : posix::filetypes::kGroups) {
        if (group.type == perceivedType)
            return localize(String(group.key), String(group.english));
    }
    return String(u"");
}

}  // namespace zimra
