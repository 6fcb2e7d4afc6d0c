// The engine's project files.
#include "ProjectFile.h"

#include "CSource.h"
#include "vexa/CEngineString.h"
#include "vexa/TextCodec.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <tinyxml.h>
#include <unistd.h>

namespace vexa::lib {

namespace projectfile {
// Deeper trees than any disc format allows are refused before parsing: the parser recurses.
constexpr int kMaxDepth = 300;
constexpr std::uint64_t kMaxFileSize = 512ull << 20;

std::string utf8(IString* text) {
    if (!text)
        return {};
    return text::toUtf8(std::u16string_view(text->text16(), static_cast<std::size_t>(text->length())));
}

CPtr<IString> string(const char* utf8Text) { return CPtr<IString>::adopt(CEngineString::fromUtf8(utf8Text ? utf8Text : "")); }

std::string timeText(const EngineTime& time) {
    return std::to_string(time.instant) + "/" + std::to_string(time.offset);
}

bool parseTime(const char* text, EngineTime& out) {
    if (!text)
        return false;
    long long instant = 0;
    long long offset = 0;
    char tail = 0;
    if (std::sscanf(text, "%lld/%lld%c", &instant, &offset, &tail) != 2)
        return false;
    out.instant = instant;
    out.offset = offset;
    return true;
}

void writeTimes(TiXmlElement& element, CDataNode* node) {
    static const char* kNames[3] = {"mtime", "ctime", "atime"};
    for (std::int32_t kind = 0; kind < 3; ++kind) {
        EngineTime time;
        node->getTime(kind, &time);
        element.SetAttribute(kNames[kind], timeText(time));
    }
}

bool readTimes(const TiXmlElement& element, CDataNode* node, std::string& failure) {
    static const char* kNames[3] = {"mtime", "ctime", "atime"};
    for (std::int32_t kind = 0; kind < 3; ++kind) {
        const char* text = element.Attribute(kNames[kind]);
        if (!text)
            continue;
        EngineTime time;
        if (!parseTime(text, time)) {
            failure = std::string("bad time \"") + text + "\"";
            return false;
        }
        node->setTime(kind, &time);
    }
    return true;
}

void writeFolder(TiXmlElement& parent, CDataNode* folder) {
    for (const auto& child : folder->children()) {
        auto name = CPtr<IString>::adopt(child->getName());
        auto source = CPtr<IString>::adopt(child->getSourceString());
        TiXmlElement element(child->isFolder() ? "folder" : "file");
        element.SetAttribute("name", utf8(name.get()));
        element.SetAttribute("source", utf8(source.get()));
        element.SetAttribute("flag", child->getFlag() ? 1 : 0);
        if (!child->isFolder()) {
            element.SetAttribute("size", std::to_string(child->getSize()));
            element.SetAttribute("kind", child->getKind());
        }
        writeTimes(element, child.get());
        if (child->isFolder())
            writeFolder(element, child.get());
        parent.InsertEndChild(element);
    }
}

bool readFolder(const TiXmlElement& element, CDataNode* folder, std::string& failure, int depth) {
    if (depth > kMaxDepth) {
        failure = "the folder tree is too deep";
        return false;
    }
    for (const TiXmlElement* child = element.FirstChildElement(); child; child = child->NextSiblingElement()) {
        const std::string tag = child->Value();
        if (tag != "folder" && tag != "file")
            continue;
        const char* name = child->Attribute("name");
        const char* source = child->Attribute("source");
        if (!name || !*name || !source) {
            failure = "an entry without name or source";
            return false;
        }
        auto nameText = string(name);
        CPtr<CDataNode> node;
        if (tag == "folder") {
            node = CPtr<CDataNode>::adopt(CDataNode::createFolder(nameText.get(), string(source).get()));
        } else {
            const char* sizeText = child->Attribute("size");
            char* end = nullptr;
            errno = 0;
            const unsigned long long size = sizeText ? std::strtoull(sizeText, &end, 10) : 0;
            if (!sizeText || *end != 0 || errno != 0 || sizeText[0] == '-') {
                failure = std::string("bad size of \"") + name + "\"";
                return false;
            }
            int kind = datakind::File;
            child->QueryIntAttribute("kind", &kind);
            CPtr<ISource> sourceObject;
            if (std::strcmp(source, kNullSource) != 0)
                sourceObject = CPtr<ISource>::adopt(CSource::create(source, nullptr));
            node = CPtr<CDataNode>::adopt(CDataNode::createFile(nameText.get(), sourceObject.get(), size,
                                                                kind == datakind::GeneratedFile ? kind : datakind::File));
        }
        int flag = 0;
        child->QueryIntAttribute("flag", &flag);
        node->setFlag(flag != 0);
        if (!readTimes(*child, node.get(), failure))
            return false;
        folder->adopt(node.get());
        if (tag == "folder" && !readFolder(*child, node.get(), failure, depth + 1))
            return false;
    }
    return true;
}

// The deepest element nesting of an XML text, found without recursion: quoted attribute values,
// comments, CDATA sections and declarations are skipped.
int maximumDepth(const std::string& text) {
    int depth = 0;
    int deepest = 0;
    std::size_t i = 0;
    auto skipPast = [&](const char* end) {
        const std::size_t found = text.find(end, i);
        i = found == std::string::npos ? text.size() : found + std::strlen(end);
    };
    while (i < text.size()) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        if (text.compare(i, 4, "<!--") == 0) {
            skipPast("-->");
        } else if (text.compare(i, 9, "<![CDATA[") == 0) {
            skipPast("]]>");
        } else if (text.compare(i, 2, "<?") == 0 || text.compare(i, 2, "<!") == 0) {
            skipPast(">");
        } else if (text.compare(i, 2, "</") == 0) {
            --depth;
            skipPast(">");
        } else {
            char quote = 0;
            char previous = 0;
            ++i;
            while (i < text.size()) {
                const char c = text[i++];
                if (quote) {
                    if (c == quote)
                        quote = 0;
                } else if (c == '"' || c == '\'') {
                    quote = c;
                } else if (c == '>') {
                    break;
                }
                if (!quote && c != '>')
                    previous = c;
            }
            if (previous != '/')
                deepest = std::max(deepest, ++depth);
        }
    }
    return deepest;
}
}  // namespace projectfile

std::string saveProjectFile(CDataProject* project, const std::string& path) {
    using namespace projectfile;
    TiXmlDocument document;
    document.InsertEndChild(TiXmlDeclaration("1.0", "UTF-8", ""));
    TiXmlElement root("crvprj");
    root.SetAttribute("version", 1);
    root.SetAttribute("kind", project->getProjectKind());
    if (auto subtype = CPtr<IString>::adopt(project->getSubtype())) {
        TiXmlElement element("subtype");
        element.InsertEndChild(TiXmlText(utf8(subtype.get())));
        root.InsertEndChild(element);
    }
    CDataComponent* data = project->data();
    TiXmlElement dataElement("data");
    auto label = CPtr<IString>::adopt(data->getLabel());
    dataElement.SetAttribute("label", utf8(label.get()));
    for (std::int32_t i = 0; i < data->getFileSystemCount(); ++i) {
        auto name = CPtr<IString>::adopt(data->getFileSystemAt(i));
        TiXmlElement element("filesystem");
        element.SetAttribute("name", utf8(name.get()));
        dataElement.InsertEndChild(element);
    }
    writeFolder(dataElement, data->root());
    root.InsertEndChild(dataElement);
    document.InsertEndChild(root);

    TiXmlPrinter printer;
    printer.SetIndent("  ");
    document.Accept(&printer);
    const std::string temporary = path + ".partial";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return "cannot write '" + temporary + "': " + std::strerror(errno);
    const std::string text = printer.Str();
    std::size_t done = 0;
    int error = 0;
    while (done < text.size() && error == 0) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno != EINTR)
            error = errno;
        else if (n > 0)
            done += static_cast<std::size_t>(n);
    }
    if (error == 0 && ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && ::rename(temporary.c_str(), path.c_str()) != 0)
        error = errno;
    if (error != 0) {
        ::unlink(temporary.c_str());
        return "cannot write '" + path + "': " + std::strerror(error);
    }
    return {};
}

CDataProject* loadProjectFile(const std::string& path, std::string& failure) {
    using namespace projectfile;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        failure = std::string("cannot open the file: ") + std::strerror(errno);
        return nullptr;
    }
    if (!S_ISREG(st.st_mode) || static_cast<std::uint64_t>(st.st_size) > kMaxFileSize) {
        failure = "not a project file of a sensible size";
        return nullptr;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    const std::string text = content.str();
    if (maximumDepth(text) > kMaxDepth + 10) {
        failure = "the folder tree is too deep";
        return nullptr;
    }
    TiXmlDocument document;
    document.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
    if (document.Error()) {
        failure = std::string("not well-formed XML: ") + document.ErrorDesc() + " (line " +
                  std::to_string(document.ErrorRow()) + ")";
        return nullptr;
    }
    const TiXmlElement* root = document.RootElement();
    int version = 0;
    if (!root || std::strcmp(root->Value(), "crvprj") != 0 || root->QueryIntAttribute("version", &version) != TIXML_SUCCESS ||
        version != 1) {
        failure = "not a project file of version 1";
        return nullptr;
    }
    const char* kind = root->Attribute("kind");
    auto project = CPtr<CDataProject>::adopt(CDataProject::create(kind && std::strcmp(kind, "dataex") == 0 ? "dataex" : "data"));
    if (const TiXmlElement* subtype = root->FirstChildElement("subtype"))
        project->setSubtype(string(subtype->GetText() ? subtype->GetText() : "").get());
    const TiXmlElement* dataElement = root->FirstChildElement("data");
    if (!dataElement) {
        failure = "the project has no data";
        return nullptr;
    }
    CDataComponent* data = project->data();
    data->setLabel(string(dataElement->Attribute("label")).get());
    data->clearFileSystems();
    for (const TiXmlElement* fsElement = dataElement->FirstChildElement("filesystem"); fsElement;
         fsElement = fsElement->NextSiblingElement("filesystem")) {
        if (!data->addFileSystem(string(fsElement->Attribute("name")).get())) {
            failure = std::string("unknown file system \"") + (fsElement->Attribute("name") ? fsElement->Attribute("name") : "") + "\"";
            return nullptr;
        }
    }
    if (!readFolder(*dataElement, data->root(), failure, 0))
        return nullptr;
    return project.detach();
}

}  // namespace vexa::lib
