// One typed value of the registry: texts, numbers or bytes under the Windows registry's type numbers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "zimra/String.h"

namespace zimra::posix {

// The Windows numbers are kept: they are what the databases store and what callers that knew the
// Windows registry expect.
enum RegistryType : uint32_t {
    kRegNone = 0,
    kRegSZ = 1,
    kRegExpandSZ = 2,
    kRegBinary = 3,
    kRegDWord = 4,
    kRegMultiSZ = 7,
    kRegQWord = 11,
};

// A value type, not a framework object: copied freely, compared by contents. The getters of another
// type's payload return an empty payload.
class CRegistryValue {
public:
    // kRegNone: the state of a value that was never set; it cannot be stored.
    CRegistryValue() = default;

    // SZ, or EXPAND_SZ when expandable.
    static CRegistryValue fromString(const String& text, bool expandable = false);
    static CRegistryValue fromStrings(std::vector<String> texts);
    static CRegistryValue fromDWord(uint32_t number);
    static CRegistryValue fromQWord(uint64_t number);
    static CRegistryValue fromBinary(const void* data, size_t size);
    static CRegistryValue fromBinary(std::vector<uint8_t> bytes);

    uint32_t getType() const { return type; }
    // SZ and EXPAND_SZ.
    const String& getString() const { return text; }
    // MULTI_SZ.
    const std::vector<String>& getStrings() const { return texts; }
    // DWORD and QWORD; a DWORD's number also through getQWord.
    uint32_t getDWord() const { return static_cast<uint32_t>(number); }
    uint64_t getQWord() const { return number; }
    // BINARY.
    const std::vector<uint8_t>& getBinary() const { return bytes; }

    // The size the Windows registry gives the value: texts as UTF-16 with their terminating zero
    // characters (a MULTI_SZ list ends with one more), numbers 4 or 8, bytes as they are. Callers
    // that size buffers the Windows way rely on it.
    uint64_t getByteSize() const;

    bool operator==(const CRegistryValue& other) const;

private:
    uint32_t type = kRegNone;
    String text;
    std::vector<String> texts;
    uint64_t number = 0;
    std::vector<uint8_t> bytes;
};

}  // namespace zimra::posix
