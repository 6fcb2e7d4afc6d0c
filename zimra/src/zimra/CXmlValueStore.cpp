// The value store over a "valuestore" XML settings file, a stream or memory, kept as a TinyXML document.
#include "zimra/CXmlValueStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <tinyxml.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "CXmlPrinter.h"
#include "CXmlWhiteSpaceGuard.h"
#include "MessageText.h"
#include "SettingsFileSaving.h"
#include "ValueText.h"
#include "XmlNesting.h"
#include "XmlParseError.h"
#include "zimra/Base64.h"
#include "zimra/CConstArray.h"
#include "zimra/CError.h"
#include "zimra/CFileError.h"
#include "zimra/CGlobalObjFactory.h"
#include "zimra/CInvalidArgError.h"
#include "zimra/CInvalidObjectStateError.h"
#include "zimra/CMemoryBlock.h"
#include "zimra/CMethodNotImplementedError.h"
#include "zimra/CParseError.h"
#include "zimra/Create.h"
#include "zimra/FloatText.h"
#include "zimra/IPathes.h"
#include "zimra/IStreamManager.h"

namespace zimra {

namespace {

using Printer = CXmlDocument::CXmlPrinter;

const char kRootName[] = "valuestore";
const char kLeading[] = "__L__";

void checkStorable(const std::string& utf8, const char* method) {
    if (Printer::findForbiddenCharacter(utf8) >= 0)
        throw CInvalidArgError(String("value"), String(method));
}

String textOf(const TiXmlElement& element) {
    std::string text;
    for (const TiXmlNode* child = element.FirstChild(); child && child->ToText(); child = child->NextSibling())
        text += child->ValueStr();
    return valuetext::fromUtf8(text);
}

P<IConstEnum> enumerate(const std::vector<String>& names) {
    P<CConstArray> array = create<CConstArray>();
    for (const String& name : names)
        array->add(PC<IBase>(name.getPointer()));
    return array->createEnum();
}

// The whole text into a temporary file beside the target, synced, then renamed over it: readers see the
// old file or the new one, never a part.
void replaceFile(const std::string& given, const std::string& bytes, const IURI& uri) {
    // A settings file that is a link stays one: the file it points to is the one replaced.
    const std::string path = detail::settingsFileBehind(given);
    // What saves killed half way left of our own temporary files goes now: six random characters and ".tmp".
    detail::removeStaleTemporaries(path, [](const std::string& suffix) {
        return suffix.size() == 10 && suffix.compare(6, 4, ".tmp") == 0 &&
               std::all_of(suffix.begin(), suffix.begin() + 6,
                           [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
    });
    const auto fail = [&](const char* what, int error) {
        throw CFileError(valuetext::fromUtf8(std::string("Could not ") + what + " the settings file '%URI%': " +
                                             std::strerror(error)),
                         &uri);
    };
    const std::filesystem::path target(path);
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    std::string temporary = (folder / ("." + target.filename().string() + ".XXXXXX.tmp")).string();
    const int fd = ::mkstemps(temporary.data(), 4);
    if (fd < 0)
        fail("write", errno);
    struct stat old {};
    if (::stat(path.c_str(), &old) == 0)
        ::fchmod(fd, old.st_mode & 07777);
    size_t written = 0;
    int error = 0;
    while (written < bytes.size() && error == 0) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n > 0)
            written += static_cast<size_t>(n);
        else if (n < 0 && errno != EINTR)
            error = errno;
        else if (n == 0)
            error = EIO;
    }
    if (error == 0 && ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && ::rename(temporary.c_str(), path.c_str()) != 0)
        error = errno;
    if (error != 0) {
        ::unlink(temporary.c_str());
        fail("write", error);
    }
    // The rename itself lasts only once the folder is synced.
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
}

}  // namespace

CXmlValueStore::CXmlValueStore(const IURI& given, int32_t access)
    : uri(given.clone()), access(access), valuesAsAttributes(true) {
    ownedDocument = std::make_unique<TiXmlDocument>();
    document = ownedDocument.get();
    reload();
}

CXmlValueStore::CXmlValueStore(const P<IInStream>& in) : access(kRead | kWrite), valuesAsAttributes(true) {
    ownedDocument = std::make_unique<TiXmlDocument>();
    document = ownedDocument.get();
    parseDocument(*in);
    ensureRoot();
}

CXmlValueStore::CXmlValueStore() : access(kRead | kWrite), valuesAsAttributes(false) {
    ownedDocument = std::make_unique<TiXmlDocument>();
    document = ownedDocument.get();
    ensureRoot();
}

CXmlValueStore::CXmlValueStore(const P<CXmlValueStore>& parent, TiXmlDocument* document, TiXmlElement* element,
                               int32_t access)
    : document(document),
      element(element),
      parent(parent),
      access(access),
      valuesAsAttributes(parent->valuesAsAttributes),
      generation(parent->generation) {}

CXmlValueStore::~CXmlValueStore() = default;

void CXmlValueStore::checkUsable() const {
    // A sub-store made before a reload points into the document the reload discarded.
    const CXmlValueStore* top = this;
    while (top->parent) {
        if (top->generation != top->parent->generation)
            throw CInvalidObjectStateError(String("sub-store of a reloaded value store"), this);
        top = top->parent.get();
    }
}

void CXmlValueStore::parseDocument(IInStream& in) {
    std::string bytes;
    char block[4096];
    for (;;) {
        const int32_t n = in.read(block, sizeof block);
        if (n <= 0)
            break;
        bytes.append(block, static_cast<size_t>(n));
    }
    const P<IURI> source = in.getURI();
    in.close();
    const auto fail = [&](int row, int column, const std::string& description) {
        xmlerrors::throwParseError(source.get(), row, column, description);
    };
    if (bytes.find('\0') != std::string::npos)
        fail(0, 0, "The text holds a zero character.");
    int row = 0;
    int column = 0;
    if (xmlnesting::exceedsLimit(bytes, row, column))
        fail(row, column, "The elements nest deeper than " + std::to_string(xmlnesting::kMaxDepth) + " levels.");
    auto parsed = std::make_unique<TiXmlDocument>();
    {
        CXmlWhiteSpaceGuard whiteSpace(true);
        // Settings files are UTF-8 here, with or without their mark.
        parsed->Parse(bytes.c_str(), nullptr, TIXML_ENCODING_UTF8);
    }
    if (parsed->Error())
        fail(parsed->ErrorRow(), parsed->ErrorCol(), parsed->ErrorDesc());
    // Only a document that parsed replaces the one in use.
    ownedDocument = std::move(parsed);
    document = ownedDocument.get();
    element = nullptr;
    ++generation;
}

void CXmlValueStore::ensureRoot() {
    if (!document->RootElement())
        document->LinkEndChild(new TiXmlElement(kRootName));
    element = document->RootElement();
}

void CXmlValueStore::load(IInStream&) {
    throw CMethodNotImplementedError(String("CXmlValueStore::load"), this);
}

void CXmlValueStore::store(IOutStream&) {
    throw CMethodNotImplementedError(String("CXmlValueStore::store"), this);
}

void CXmlValueStore::assignTo(IValueStore&) {
    throw CMethodNotImplementedError(String("CXmlValueStore::assignTo"), this);
}

int32_t CXmlValueStore::getAccess() { return access; }

String CXmlValueStore::encodeKey(const String& key) {
    const std::u32string chars = valuetext::toU32(key);
    std::string name;
    if (chars.empty() || chars[0] == '-' || chars[0] == '.' ||
        (Printer::isNameCharacter(chars[0]) && !Printer::isNameStartCharacter(chars[0])))
        name = kLeading;
    for (size_t i = 0; i < chars.size(); ++i) {
        const char32_t c = chars[i];
        const bool first = name.empty();
        const bool fits = first ? Printer::isNameStartCharacter(c) : Printer::isNameCharacter(c);
        // A "_" before another "_" is written as a code too, so that no key reads as a code when decoded.
        const bool startsCode = c == '_' && i + 1 < chars.size() && chars[i + 1] == '_';
        if (fits && c != ':' && !startsCode)
            detail::appendUtf8(name, static_cast<uint32_t>(c));
        else
            name += "__" + std::to_string(static_cast<uint32_t>(c)) + "__";
    }
    return valuetext::fromUtf8(name);
}

String CXmlValueStore::decodeKey(const String& encoded) {
    const std::string name = valuetext::toUtf8(encoded);
    std::string key;
    size_t i = 0;
    while (i < name.size()) {
        if (name.compare(i, 5, kLeading) == 0) {
            i += 5;
            continue;
        }
        if (name.compare(i, 2, "__") == 0) {
            size_t k = i + 2;
            uint32_t code = 0;
            while (k < name.size() && k - i < 9 && name[k] >= '0' && name[k] <= '9')
                code = code * 10 + static_cast<uint32_t>(name[k++] - '0');
            if (k > i + 2 && name.compare(k, 2, "__") == 0 && code > 0 && code <= 0x10FFFF &&
                (code < 0xD800 || code > 0xDFFF)) {
                detail::appendUtf8(key, code);
                i = k + 2;
                continue;
            }
        }
        key += name[i++];
    }
    return valuetext::fromUtf8(key);
}

TiXmlElement* CXmlValueStore::findChild(const String& key) const {
    return element->FirstChildElement(valuetext::toUtf8(encodeKey(key)));
}

void CXmlValueStore::setModified(bool changed) {
    modified = changed;
    if (parent)
        parent->setModified(changed);
}

void CXmlValueStore::changed() {
    setModified(true);
    flush();
}

void CXmlValueStore::setString(const String& key, const String& value) {
    checkUsable();
    const std::string text = valuetext::toUtf8(value);
    checkStorable(text, "CXmlValueStore::setString");
    const std::string name = valuetext::toUtf8(encodeKey(key));
    if (valuesAsAttributes) {
        element->SetAttribute(name, text);
    } else {
        auto* child = new TiXmlElement(name);
        auto* section = new TiXmlText(text);
        section->SetCDATA(true);
        child->LinkEndChild(section);
        element->LinkEndChild(child);
    }
    changed();
}

void CXmlValueStore::setInt(const String& key, int32_t value) { setString(key, String::fromInt(value)); }

void CXmlValueStore::setInt64(const String& key, int64_t value) { setString(key, String::fromInt(value)); }

void CXmlValueStore::setBool(const String& key, bool value) { setString(key, String(value ? "true" : "false")); }

void CXmlValueStore::setDouble(const String& key, double value) { setString(key, fromDouble(value)); }

void CXmlValueStore::storeBinary(const String& key, const IMemoryBlock& block) {
    storeBinary(key, block.getData(), block.getSize());
}

void CXmlValueStore::storeBinary(const String& key, const void* data, int32_t size) {
    if (size < 0 || (size > 0 && !data))
        throw CInvalidArgError(String("size"), String("CXmlValueStore::storeBinary"), this);
    setString(key, base64Encode(data, size));
}

String CXmlValueStore::getString(const String& key, const String& defaultValue, bool* found) {
    checkUsable();
    const std::string name = valuetext::toUtf8(encodeKey(key));
    const char* attribute = nullptr;
    const TiXmlElement* child = nullptr;
    if (valuesAsAttributes) {
        attribute = element->Attribute(name.c_str());
    } else {
        child = element->FirstChildElement(name);
        if (child && !(child->FirstChild() && child->FirstChild()->ToText()))
            child = nullptr;
    }
    if (found)
        *found = attribute || child;
    if (attribute)
        return valuetext::fromUtf8(attribute);
    if (child)
        return textOf(*child);
    return defaultValue;
}

int32_t CXmlValueStore::getInt(const String& key, int32_t defaultValue, bool* found) {
    bool present = false;
    const String text = getString(key, String(), &present);
    if (found)
        *found = present;
    if (!present)
        return defaultValue;
    return text->isEmpty() ? 0 : String::parseInt(text, 10);
}

int64_t CXmlValueStore::getInt64(const String& key, int64_t defaultValue, bool* found) {
    bool present = false;
    const String text = getString(key, String(), &present);
    if (found)
        *found = present;
    if (!present)
        return defaultValue;
    return text->isEmpty() ? 0 : String::parseInt64(text, 10);
}

double CXmlValueStore::getDouble(const String& key, double defaultValue, bool* found) {
    bool present = false;
    const String text = getString(key, String(), &present);
    if (found)
        *found = present;
    if (!present)
        return defaultValue;
    return text->isEmpty() ? 0 : parseDouble(text);
}

bool CXmlValueStore::getBool(const String& key, bool defaultValue, bool* found) {
    const String text = getString(key, String(defaultValue ? "true" : "false"), found);
    return text->equals("true", 0, -1);
}

P<IMemoryBlock> CXmlValueStore::loadBinary(const String& key, const P<IMemoryBlock>& defaultValue, bool*) {
    const std::string text = valuetext::toUtf8(getString(key, String(u""), nullptr));
    if (text.empty())
        return defaultValue;
    return base64Decode(text.data(), static_cast<int32_t>(text.size()));
}

P<IValueStore> CXmlValueStore::getSubStore(const String& key, int32_t mode) {
    checkUsable();
    TiXmlElement* child = findChild(key);
    if (!child) {
        if (!(mode & kWrite))
            return nullptr;
        child = element->LinkEndChild(new TiXmlElement(valuetext::toUtf8(encodeKey(key))))->ToElement();
        changed();
    }
    return create<CXmlValueStore>(P<CXmlValueStore>(this), document, child, mode);
}

bool CXmlValueStore::hasValue(const String& key) {
    checkUsable();
    return element->Attribute(valuetext::toUtf8(encodeKey(key)).c_str()) != nullptr;
}

bool CXmlValueStore::hasSubStore(const String& key) {
    checkUsable();
    return findChild(key) != nullptr;
}

P<IConstEnum> CXmlValueStore::getValueNames() {
    checkUsable();
    std::vector<String> names;
    for (const TiXmlAttribute* a = element->FirstAttribute(); a; a = a->Next())
        names.push_back(decodeKey(valuetext::fromUtf8(a->Name())));
    return enumerate(names);
}

P<IConstEnum> CXmlValueStore::getSubStoreNames() {
    checkUsable();
    std::vector<String> names;
    for (const TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement())
        names.push_back(decodeKey(valuetext::fromUtf8(child->Value())));
    return enumerate(names);
}

void CXmlValueStore::removeValue(const String& key) {
    checkUsable();
    element->RemoveAttribute(valuetext::toUtf8(encodeKey(key)));
    changed();
}

void CXmlValueStore::removeSubStore(const String& key) {
    checkUsable();
    if (TiXmlElement* child = findChild(key)) {
        element->RemoveChild(child);
        changed();
    }
}

std::string CXmlValueStore::printElement(bool byteOrderMark) const {
    Printer printer("\t", "\n", false, false);
    element->Accept(&printer);
    if (!printer.getError().empty())
        throw CError(valuetext::fromUtf8(printer.getError()), String());
    return (byteOrderMark ? std::string("\xEF\xBB\xBF") : std::string()) + printer.getBuffer();
}

void CXmlValueStore::writeTo(IOutStream& out, bool byteOrderMark) {
    checkUsable();
    if (out.isClosed())
        return;
    const std::string bytes = printElement(byteOrderMark);
    out.writeFully(bytes.data(), static_cast<int32_t>(bytes.size()));
}

void CXmlValueStore::flush() {
    checkUsable();
    if (parent) {
        parent->flush();
        return;
    }
    if (!modified || !uri || uri->toString()->isEmpty())
        return;
    const std::string bytes = printElement(true);
    const String path = get<IPathes>()->uriToPath(*uri, false);
    if (!path->isNull() && !path->isEmpty()) {
        replaceFile(valuetext::toUtf8(path), bytes, *uri);
        return;
    }
    const P<IOutStream> out =
        get<IStreamManager>()->createOutStream(*uri, IStreamFactory::kShareExclusive, IStreamFactory::kCreateAlways, false);
    out->writeFully(bytes.data(), static_cast<int32_t>(bytes.size()));
    out->close();
}

void CXmlValueStore::reload() {
    checkUsable();
    if (parent)
        return;
    if (!uri || uri->toString()->isEmpty())
        return;
    if (get<IPathes>()->exists(*uri)) {
        const P<IInStream> in = get<IStreamManager>()->createInStream(*uri, IStreamFactory::kShareRead);
        parseDocument(*in);
    }
    ensureRoot();
}

void CXmlValueStore::setValuesAsAttributes(bool attributes) { valuesAsAttributes = attributes; }

}  // namespace zimra
