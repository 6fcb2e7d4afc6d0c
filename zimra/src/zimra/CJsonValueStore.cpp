// The JSON value store: typed access to a variant map, and the file it is read from and saved to.
#include "zimra/CJsonValueStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <system_error>

#include "SettingsFileSaving.h"
#include "ValueText.h"
#include "zimra/CConstArray.h"
#include "zimra/CException.h"
#include "zimra/CFileAccessDeniedError.h"
#include "zimra/CFileError.h"
#include "zimra/CFileNotFoundError.h"
#include "zimra/CGlobalObjFactory.h"
#include "zimra/CJsonParser.h"
#include "zimra/CJsonParserError.h"
#include "zimra/CJsonPrinter.h"
#include "zimra/CMethodNotImplementedError.h"
#include "zimra/CParseError.h"
#include "zimra/CTextFileReader.h"
#include "zimra/CVariantBoolean.h"
#include "zimra/CVariantDouble.h"
#include "zimra/CVariantInt64.h"
#include "zimra/CVariantString.h"
#include "zimra/Cast.h"
#include "zimra/Create.h"
#include "zimra/IOutStream.h"
#include "zimra/IPathes.h"
#include "zimra/IStreamManager.h"
#include "zimra/IString.h"

namespace zimra {

namespace {

// The local path of a "file" URI on this machine, or the empty string.
std::string localPathOf(const IURI& uri) {
    const String path = get<IPathes>()->uriToPath(uri, false);
    return path->isNull() ? std::string() : valuetext::toUtf8(path);
}

String systemText(int error) {
    return valuetext::fromUtf8(std::system_category().message(error));
}

// The parsed text as a map, or null when the top level is something else.
P<CVariantMap> mapOf(const P<IVariant>& parsed) {
    return P<CVariantMap>(cast<CVariantMap>(parsed.get()));
}

// A syntax error keeps its kind but says which file it is in.
template <class Read>
P<IVariant> parseNamingFile(const IURI& uri, Read read) {
    const auto inFile = [&uri](const String& message) {
        return valuetext::fromUtf8(valuetext::toUtf8(message) + " in the file '" +
                                   valuetext::toUtf8(uri.toString()) + "'");
    };
    try {
        return read();
    } catch (const CJsonParserError& error) {
        throw CJsonParserError(inFile(error.getMessage()));
    } catch (const CParseError& error) {
        throw CParseError(inFile(error.getMessage()));
    }
}

// The name of a new, empty file beside path that nobody else uses; made with the process's usual rights.
std::string createTemporaryBeside(const std::string& path, const IURI& uri) {
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, ".%08x", static_cast<unsigned>(random()));
        const std::string candidate = folder + "." + name + suffix + ".tmp";
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            return candidate;
        }
        const int error = errno;
        if (error == EEXIST)
            continue;
        if (error == ENOENT || error == ENOTDIR)
            throw CFileNotFoundError(&uri);
        const String message = valuetext::fromUtf8("The settings file '%URI%' cannot be saved: " +
                                                   valuetext::toUtf8(systemText(error)));
        if (error == EACCES || error == EPERM || error == EROFS)
            throw CFileAccessDeniedError(message, &uri);
        throw CFileError(message, &uri);
    }
    throw CFileError(String("The settings file '%URI%' cannot be saved: no free temporary name beside it"), &uri);
}

// A crash right after the rename must not bring back the old file: the folder's entry goes to the disk too.
void syncFolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

CJsonValueStore::CJsonValueStore(const IURI& uri, int32_t access)
    : access(access), uri(uri.clone()), map(create<CVariantMap>()) {
    // Read whatever the access bits: a store that may only write must still keep the file's other values
    // when it saves.
    readFile();
}

CJsonValueStore::CJsonValueStore(const P<CVariantMap>& map, int32_t access)
    : access(access), map(map ? map : create<CVariantMap>()) {}

CJsonValueStore::~CJsonValueStore() = default;

void CJsonValueStore::deny(const char* message) const {
    if (uri)
        throw CFileAccessDeniedError(String(message), uri.get());
    throw CFileAccessDeniedError(String(message), nullptr);
}

void CJsonValueStore::checkRead() const {
    if (!(access & kRead))
        deny("No read access");
}

void CJsonValueStore::checkWrite() const {
    if (!(access & kWrite))
        deny("No write access");
}

void CJsonValueStore::load(IInStream& in) {
    CTextFileReader reader(P<IInStream>(&in), CTextFileReader::kEncodingCodePage);
    P<IVariant> parsed = CJsonParser(true).parse(reader.getText());
    P<CVariantMap> loaded = mapOf(parsed);
    map = loaded ? loaded : create<CVariantMap>();
    uri = nullptr;
}

void CJsonValueStore::store(IOutStream& out) {
    const std::string bytes = valuetext::toUtf8(CJsonPrinter(pretty).print(map.get()));
    for (size_t done = 0; done < bytes.size();) {
        const size_t piece = std::min<size_t>(bytes.size() - done, std::numeric_limits<int32_t>::max());
        out.writeFully(bytes.data() + done, static_cast<int32_t>(piece));
        done += piece;
    }
    out.flush();
}

void CJsonValueStore::setString(const String& key, const String& value) {
    checkWrite();
    map->setString(key, value);
}

void CJsonValueStore::setInt(const String& key, int32_t value) {
    checkWrite();
    map->setInt64(key, value);
}

void CJsonValueStore::setInt64(const String& key, int64_t value) {
    checkWrite();
    map->setInt64(key, value);
}

void CJsonValueStore::setBool(const String& key, bool value) {
    checkWrite();
    map->setBool(key, value);
}

void CJsonValueStore::setDouble(const String& key, double value) {
    checkWrite();
    map->setDouble(key, value);
}

void CJsonValueStore::storeBinary(const String&, const IMemoryBlock&) {
    checkWrite();
    throw CException(String("Not implemented"), String(u""));
}

void CJsonValueStore::storeBinary(const String&, const void*, int32_t) {
    checkWrite();
    throw CException(String("Not implemented"), String(u""));
}

String CJsonValueStore::getString(const String& key, const String& defaultValue, bool* found) {
    const P<IVariant> value = map->get(key);
    const CVariantString* text = cast<CVariantString>(value.get());
    if (found)
        *found = text != nullptr;
    return text ? text->getValue() : defaultValue;
}

int32_t CJsonValueStore::getInt(const String& key, int32_t defaultValue, bool* found) {
    checkRead();
    const P<IVariant> value = map->get(key);
    const CVariantInt64* number = cast<CVariantInt64>(value.get());
    // A number beyond 32 bits is no int of this key: cutting it would hand out another number.
    const bool fits = number && number->getValue() >= std::numeric_limits<int32_t>::min() &&
                      number->getValue() <= std::numeric_limits<int32_t>::max();
    if (found)
        *found = fits;
    return fits ? static_cast<int32_t>(number->getValue()) : defaultValue;
}

int64_t CJsonValueStore::getInt64(const String& key, int64_t defaultValue, bool* found) {
    checkRead();
    const P<IVariant> value = map->get(key);
    const CVariantInt64* number = cast<CVariantInt64>(value.get());
    if (found)
        *found = number != nullptr;
    return number ? number->getValue() : defaultValue;
}

bool CJsonValueStore::getBool(const String& key, bool defaultValue, bool* found) {
    checkRead();
    const P<IVariant> value = map->get(key);
    if (const CVariantBoolean* flag = cast<CVariantBoolean>(value.get())) {
        if (found)
            *found = true;
        return flag->getValue();
    }
    if (const CVariantString* text = cast<CVariantString>(value.get())) {
        if (found)
            *found = true;
        return valuetext::equals(text->getValue(), String("true"));
    }
    if (found)
        *found = false;
    return defaultValue;
}

double CJsonValueStore::getDouble(const String& key, double defaultValue, bool* found) {
    checkRead();
    const P<IVariant> value = map->get(key);
    const CVariantDouble* number = cast<CVariantDouble>(value.get());
    if (found)
        *found = number != nullptr;
    return number ? number->getValue() : defaultValue;
}

P<IMemoryBlock> CJsonValueStore::loadBinary(const String&, const P<IMemoryBlock>&, bool*) {
    checkRead();
    throw CMethodNotImplementedError(String("CJsonValueStore::loadBinary"), this);
}

P<IValueStore> CJsonValueStore::getSubStore(const String& key, int32_t mode) {
    if (P<CVariantMap> nested = map->getMap(key, nullptr)) {
        if (!(mode & kRead))
            deny("No read access");
        return create<CJsonValueStore>(nested, mode);
    }
    if (!(mode & kWrite))
        return nullptr;
    checkWrite();
    P<CVariantMap> nested = create<CVariantMap>();
    map->set(key, nested);
    return create<CJsonValueStore>(nested, mode);
}

bool CJsonValueStore::hasValue(const String& key) {
    return map->has(key);
}

bool CJsonValueStore::hasSubStore(const String& key) {
    return map->getMap(key, nullptr) != nullptr;
}

P<IConstEnum> CJsonValueStore::getValueNames() {
    return map->getKeys()->createEnum();
}

P<IConstEnum> CJsonValueStore::getSubStoreNames() {
    const P<CArray> keys = map->getKeys();
    P<CConstArray> names = create<CConstArray>();
    for (int32_t i = 0; i < keys->getCount(); ++i) {
        const String key(cast<IString>(keys->get(i)));
        if (map->getMap(key, nullptr))
            names->add(PC<IBase>(key.getPointer()));
    }
    return names->createEnum();
}

void CJsonValueStore::removeValue(const String& key) {
    checkWrite();
    map->remove(key);
}

void CJsonValueStore::removeSubStore(const String& key) {
    checkWrite();
    map->remove(key);
}

void CJsonValueStore::flush() {
    checkWrite();
    if (uri)
        save();
}

void CJsonValueStore::writeTo(const IURI& target) {
    const P<IOutStream> out = get<IStreamManager>()->createOutStream(target, IStreamFactory::kShareExclusive,
                                                                     IStreamFactory::kCreateAlways, false);
    try {
        store(*out);
        out->close();
    } catch (...) {
        try {
            out->close();
        } catch (...) {
            // The first failure is the one to report.
        }
        throw;
    }
}

void CJsonValueStore::save() {
    std::string path = localPathOf(*uri);
    if (path.empty()) {
        // No local file to replace by rename: the stream's own file system decides how it is written.
        writeTo(*uri);
        return;
    }
    // A settings file that is a link stays one: the file it points to is the one replaced.
    path = detail::settingsFileBehind(path);
    // What saves killed half way left of our own temporary files goes now: eight hex digits and ".tmp".
    detail::removeStaleTemporaries(path, [](const std::string& suffix) {
        return suffix.size() == 12 && suffix.compare(8, 4, ".tmp") == 0 &&
               std::all_of(suffix.begin(), suffix.begin() + 8,
                           [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
    });
    const std::string temporary = createTemporaryBeside(path, *uri);
    try {
        // The new file takes the old one's permissions, so that saving never opens up private settings.
        struct stat old {};
        if (::stat(path.c_str(), &old) == 0)
            ::chmod(temporary.c_str(), old.st_mode & 07777);
        writeTo(*get<IPathes>()->pathToURI(valuetext::fromUtf8(temporary)));
        if (::rename(temporary.c_str(), path.c_str()) != 0) {
            const int error = errno;
            const String message = valuetext::fromUtf8("The settings file '%URI%' cannot be replaced: " +
                                                       valuetext::toUtf8(systemText(error)));
            if (error == EACCES || error == EPERM || error == EROFS)
                throw CFileAccessDeniedError(message, uri.get());
            throw CFileError(message, uri.get());
        }
    } catch (...) {
        ::unlink(temporary.c_str());
        throw;
    }
    syncFolderOf(path);
}

void CJsonValueStore::reload() {
    if (!uri || !(access & kRead))
        return;
    readFile();
}

void CJsonValueStore::readFile() {
    P<IVariant> parsed;
    try {
        parsed = parseNamingFile(*uri, [this] { return CJsonParser(true).parse(*uri); });
    } catch (const CFileNotFoundError&) {
        // No file yet: the store starts empty, and flush makes the file.
    }
    P<CVariantMap> loaded = mapOf(parsed);
    map = loaded ? loaded : create<CVariantMap>();
}

void CJsonValueStore::assignTo(IValueStore& target) {
    const P<CArray> keys = map->getKeys();
    for (int32_t i = 0; i < keys->getCount(); ++i) {
        const String key(cast<IString>(keys->get(i)));
        const P<IVariant> value = map->get(key);
        if (const CVariantInt64* number = cast<CVariantInt64>(value.get())) {
            target.setInt64(key, number->getValue());
        } else if (const CVariantString* text = cast<CVariantString>(value.get())) {
            target.setString(key, text->getValue());
        } else if (const CVariantDouble* real = cast<CVariantDouble>(value.get())) {
            target.setDouble(key, real->getValue());
        } else if (const CVariantBoolean* flag = cast<CVariantBoolean>(value.get())) {
            target.setBool(key, flag->getValue());
        } else if (cast<CVariantMap>(value.get())) {
            const P<IValueStore> from = getSubStore(key, kRead);
            const P<IValueStore> to = target.getSubStore(key, kRead | kWrite);
            if (from && to)
                from->assignTo(*to);
        }
    }
}

}  // namespace zimra
