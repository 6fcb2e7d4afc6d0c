// One typed value of the registry.
#include "zimra/posix/CRegistryValue.h"

#include <cstring>
#include <utility>

#include "zimra/StringConversion.h"

#include "CRegistryText.h"

namespace zimra::posix {

namespace {

uint64_t utf16Units(const String& text) {
    return static_cast<uint64_t>(toUTF16Encoded(text)->getByteLength()) / 2;
}

bool sameText(const String& a, const String& b) {
    return registrytext::utf8Of(a) == registrytext::utf8Of(b);
}

}  // namespace

CRegistryValue CRegistryValue::fromString(const String& text, bool expandable) {
    CRegistryValue value;
    value.type = expandable ? kRegExpandSZ : kRegSZ;
    value.text = text;
    return value;
}

CRegistryValue CRegistryValue::fromStrings(std::vector<String> texts) {
    CRegistryValue value;
    value.type = kRegMultiSZ;
    value.texts = std::move(texts);
    return value;
}

CRegistryValue CRegistryValue::fromDWord(uint32_t number) {
    CRegistryValue value;
    value.type = kRegDWord;
    value.number = number;
    return value;
}

CRegistryValue CRegistryValue::fromQWord(uint64_t number) {
    CRegistryValue value;
    value.type = kRegQWord;
    value.number = number;
    return value;
}

CRegistryValue CRegistryValue::fromBinary(const void* data, size_t size) {
    std::vector<uint8_t> bytes(size);
    if (size)
        std::memcpy(bytes.data(), data, size);
    return fromBinary(std::move(bytes));
}

CRegistryValue CRegistryValue::fromBinary(std::vector<uint8_t> bytes) {
    CRegistryValue value;
    value.type = kRegBinary;
    value.bytes = std::move(bytes);
    return value;
}

uint64_t CRegistryValue::getByteSize() const {
    switch (type) {
    case kRegSZ:
    case kRegExpandSZ:
        return (utf16Units(text) + 1) * 2;
    case kRegMultiSZ: {
        uint64_t units = 1;
        for (const String& item : texts)
            units += utf16Units(item) + 1;
        return units * 2;
    }
    case kRegDWord:
        return 4;
    case kRegQWord:
        return 8;
    case kRegBinary:
        return bytes.size();
    default:
        return 0;
    }
}

bool CRegistryValue::operator==(const CRegistryValue& other) const {
    if (type != other.type || number != other.number || bytes != other.bytes ||
        texts.size() != other.texts.size() || !sameText(text, other.text))
        return false;
    for (size_t i = 0; i < texts.size(); ++i) {
        if (!sameText(texts[i], other.texts[i]))
            return false;
    }
    return true;
}

}  // namespace zimra::posix
