// The value store over one key of the registry.
#include "zimra/posix/CRegistryValueStore.h"

#include <cstring>
#include <string>
#include <vector>

#include "CRegistryText.h"
#include "zimra/CConstArray.h"
#include "zimra/CEmptyEnum.h"
#include "zimra/CException.h"
#include "zimra/CFileNotFoundError.h"
#include "zimra/CMemoryBlock.h"
#include "zimra/CMethodNotImplementedError.h"
#include "zimra/Create.h"
#include "zimra/IURI.h"
#include "zimra/posix/CRegistryError.h"

namespace zimra::posix {

using registrytext::stringOf;
using registrytext::utf8Of;

namespace {

// Names the missing key or value in a CFileNotFoundError, in the form of the store's URIs.
class RegistryItemURI : public CObject, public virtual IURI {
public:
    explicit RegistryItemURI(const String& text) : text(text) {}
    P<IURI> clone() const override { return create<RegistryItemURI>(text); }
    String toString() const override { return text; }

private:
    String text;
};

std::string slashed(std::string path) {
    for (char& c : path) {
        if (c == '\\')
            c = '/';
    }
    return path;
}

}  // namespace

CRegistryValueStore::CRegistryValueStore(RegistryBaseKey root, const String& path, int32_t mode,
                                         bool use64BitView)
    : mode(mode | (use64BitView ? k64BitView : 0)) {
    open(CRegistry::openBaseKey(root, (mode & kWrite) != 0)->getRootKey(), path);
}

CRegistryValueStore::CRegistryValueStore(const P<CRegistryKey>& root, const String& path, int32_t mode,
                                         bool use64BitView)
    : mode(mode | (use64BitView ? k64BitView : 0)) {
    open(root, path);
}

CRegistryValueStore::~CRegistryValueStore() = default;

void CRegistryValueStore::open(const P<CRegistryKey>& root, const String& path) {
    if (mode & kWrite)
        key = createKey(root, path);
    else
        key = root->openKey(path);
}

P<CRegistryKey> CRegistryValueStore::createKey(const P<CRegistryKey>& root, const String& path) {
    return root->createKey(path);
}

void CRegistryValueStore::load(IInStream&) {
    throw CMethodNotImplementedError(String(u"CRegistryValueStore::load"), this);
}

void CRegistryValueStore::store(IOutStream&) {
    throw CMethodNotImplementedError(String(u"CRegistryValueStore::store"), this);
}

void CRegistryValueStore::failNotFound(const String& name) const {
    std::string text = "registry:";
    if (key)
        text += slashed(utf8Of(key->getPath()));
    if (!name->isEmpty())
        text += "/" + utf8Of(name);
    const P<RegistryItemURI> uri = create<RegistryItemURI>(stringOf(text));
    throw CFileNotFoundError(uri.get());
}

void CRegistryValueStore::writeValue(const String& name, const CRegistryValue& value) {
    if (!key)
        throw CRegistryError(kRegErrorAccessDenied,
                             stringOf("(the registry store has no key to write " + utf8Of(name) + " into)"));
    key->setValue(name, value);
}

void CRegistryValueStore::setString(const String& name, const String& value) {
    writeValue(name, CRegistryValue::fromString(value));
}

void CRegistryValueStore::setInt(const String& name, int32_t value) {
    writeValue(name, CRegistryValue::fromDWord(static_cast<uint32_t>(value)));
}

void CRegistryValueStore::setInt64(const String& name, int64_t value) {
    writeValue(name, CRegistryValue::fromQWord(static_cast<uint64_t>(value)));
}

void CRegistryValueStore::setBool(const String& name, bool value) {
    writeValue(name, CRegistryValue::fromDWord(value ? 1 : 0));
}

void CRegistryValueStore::setDouble(const String& name, double value) {
    writeValue(name, CRegistryValue::fromBinary(&value, sizeof value));
}

void CRegistryValueStore::storeBinary(const String& name, const IMemoryBlock& block) {
    storeBinary(name, block.getData(), block.getSize());
}

void CRegistryValueStore::storeBinary(const String& name, const void* data, int32_t size) {
    if (size < 0 || (size > 0 && !data))
        throw CRegistryError(kRegErrorInvalidParameter,
                             stringOf("(" + std::to_string(size) + " bytes to store as " + utf8Of(name) + ")"));
    writeValue(name, CRegistryValue::fromBinary(data, static_cast<size_t>(size)));
}

std::optional<CRegistryValue> CRegistryValueStore::readFixed(const String& name, uint32_t type, uint64_t size) {
    if (!key)
        return std::nullopt;
    std::optional<CRegistryValue> value = key->getValue(name);
    if (!value)
        return std::nullopt;
    if (value->getByteSize() > size)
        throw CRegistryError(kRegErrorMoreData,
                             stringOf("(the value " + utf8Of(name) + " of " + utf8Of(key->getPath()) + " holds " +
                                      std::to_string(value->getByteSize()) + " bytes, not " +
                                      std::to_string(size) + ")"));
    if (value->getType() != type || value->getByteSize() != size)
        return std::nullopt;
    return value;
}

namespace {

template <class T>
T answer(const std::optional<T>& value, T defaultValue, bool* found) {
    if (found)
        *found = value.has_value();
    return value ? *value : defaultValue;
}

}  // namespace

int32_t CRegistryValueStore::getInt(const String& name, int32_t defaultValue, bool* found) {
    const auto value = readFixed(name, kRegDWord, 4);
    return answer(value ? std::optional<int32_t>(static_cast<int32_t>(value->getDWord())) : std::nullopt,
                  defaultValue, found);
}

int64_t CRegistryValueStore::getInt64(const String& name, int64_t defaultValue, bool* found) {
    const auto value = readFixed(name, kRegQWord, 8);
    return answer(value ? std::optional<int64_t>(static_cast<int64_t>(value->getQWord())) : std::nullopt,
                  defaultValue, found);
}

bool CRegistryValueStore::getBool(const String& name, bool defaultValue, bool* found) {
    const auto value = readFixed(name, kRegDWord, 4);
    return answer(value ? std::optional<bool>(value->getDWord() != 0) : std::nullopt, defaultValue, found);
}

double CRegistryValueStore::getDouble(const String& name, double defaultValue, bool* found) {
    const auto value = readFixed(name, kRegBinary, sizeof(double));
    std::optional<double> number;
    if (value) {
        double bits = 0;
        std::memcpy(&bits, value->getBinary().data(), sizeof bits);
        number = bits;
    }
    return answer(number, defaultValue, found);
}

String CRegistryValueStore::getString(const String& name, const String& defaultValue, bool* found) {
    std::optional<CRegistryValue> value;
    if (key)
        value = key->getValue(name);
    const bool isText = value && value->getType() == kRegSZ;
    if (found)
        *found = isText;
    return isText ? value->getString() : defaultValue;
}

P<IMemoryBlock> CRegistryValueStore::loadBinary(const String& name, const P<IMemoryBlock>& defaultValue,
                                                bool* found) {
    std::optional<CRegistryValue> value;
    if (key)
        value = key->getValue(name);
    const bool isBinary = value && value->getType() == kRegBinary;
    if (found)
        *found = isBinary;
    if (!isBinary)
        return defaultValue;
    const std::vector<uint8_t>& bytes = value->getBinary();
    return create<CMemoryBlock>(static_cast<int32_t>(bytes.size()), bytes.data());
}

P<IValueStore> CRegistryValueStore::getSubStore(const String& name, int32_t subMode) {
    if (!key)
        return nullptr;
    P<CRegistryValueStore> sub = create<CRegistryValueStore>(key, name, subMode, false);
    if (!sub->getKey())
        return nullptr;
    return sub;
}

bool CRegistryValueStore::hasValue(const String& name) {
    return key && key->hasValue(name);
}

bool CRegistryValueStore::hasSubStore(const String& name) {
    return key && key->openKey(name);
}

namespace {

P<IConstEnum> enumerate(const std::vector<String>& names) {
    P<CConstArray> array = create<CConstArray>();
    for (const String& name : names)
        array->add(PC<IBase>(name.getPointer()));
    return array->createEnum();
}

}  // namespace

P<IConstEnum> CRegistryValueStore::getValueNames() {
    if (!key)
        return create<CEmptyEnum>();
    return enumerate(key->getValueNames());
}

P<IConstEnum> CRegistryValueStore::getSubStoreNames() {
    if (!key)
        return create<CEmptyEnum>();
    return enumerate(key->getSubKeyNames());
}

void CRegistryValueStore::removeValue(const String& name) {
    if (!key || !key->deleteValue(name))
        failNotFound(name);
}

void CRegistryValueStore::removeSubStore(const String& name) {
    if (!key || !key->deleteKeyTree(name))
        failNotFound(name);
}

void CRegistryValueStore::assignTo(IValueStore& target) {
    if (!key)
        return;
    const auto failed = [](int32_t code) {
        return CException(stringOf("CRegistryValueStore::assignTo failed with '" + std::to_string(code) + "'"),
                          String(u""));
    };
    for (const String& name : key->getValueNames()) {
        const std::optional<uint32_t> type = key->getValueType(name);
        if (!type)
            throw failed(kRegErrorNotFound);
        if (*type != kRegSZ && *type != kRegExpandSZ && *type != kRegBinary && *type != kRegDWord &&
            *type != kRegQWord)
            continue;
        const std::optional<CRegistryValue> value = key->getValue(name);
        if (!value)
            throw failed(kRegErrorNotFound);
        switch (value->getType()) {
        case kRegSZ:
        case kRegExpandSZ:
            target.setString(name, value->getString());
            break;
        case kRegBinary: {
            const std::vector<uint8_t>& bytes = value->getBinary();
            const P<CMemoryBlock> block = create<CMemoryBlock>(static_cast<int32_t>(bytes.size()), bytes.data());
            target.storeBinary(name, *block);
            break;
        }
        case kRegDWord:
            target.setInt(name, static_cast<int32_t>(value->getDWord()));
            break;
        default:
            target.setInt64(name, static_cast<int64_t>(value->getQWord()));
            break;
        }
    }
    for (const String& name : key->getSubKeyNames()) {
        const P<IValueStore> source = getSubStore(name, kRead);
        const P<IValueStore> copy = target.getSubStore(name, kWrite);
        if (source && copy)
            source->assignTo(*copy);
    }
}

}  // namespace zimra::posix
