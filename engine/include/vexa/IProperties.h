// The engine's property record (interface id 11): named values that travel with messages and settings.
#pragma once

#include "vexa/IString.h"

#include <cstdint>

namespace vexa {

// Value types of a property entry.
namespace proptype {
inline constexpr std::int32_t Int32 = 1;
inline constexpr std::int32_t UInt32 = 2;
inline constexpr std::int32_t Float = 3;
inline constexpr std::int32_t Interface = 4;
}  // namespace proptype

// Keys are compared without regard to case; entries keep the order in which they were first set.
// A value is a 32-bit word for types 1 to 3 and an interface pointer for type 4, so it is passed
// as a pointer-sized integer. Every getter answers false and leaves `out` alone when no entry of
// that key has exactly that type.
struct IProperties : virtual IInterface {
    virtual bool getUInt32(const char* key, std::uint32_t* out) = 0;
    virtual bool getUInt32(IString* key, std::uint32_t* out) = 0;
    virtual bool getFloat(const char* key, float* out) = 0;
    virtual bool getFloat(IString* key, float* out) = 0;
    virtual bool getInt32(const char* key, std::int32_t* out) = 0;
    virtual bool getInt32(IString* key, std::int32_t* out) = 0;
    // The interface with a reference for the caller.
    virtual bool getInterface(const char* key, IInterface** out) = 0;
    virtual bool getInterface(IString* key, IInterface** out) = 0;
    virtual bool contains(const char* key) = 0;
    virtual std::int32_t count() = 0;
    // 0, 0 and null for an index outside the entries.
    virtual std::int32_t typeAt(std::int32_t index) = 0;
    virtual std::uintptr_t valueAt(std::int32_t index) = 0;
    virtual IString* nameAt(std::int32_t index) = 0;
    // Creates or replaces the entry; for type 4 `value` is an IInterface* the record references.
    virtual void set(const char* key, std::uintptr_t value, std::int32_t type) = 0;
    virtual void setFloat(const char* key, float value) = 0;

protected:
    virtual ~IProperties() = default;
};

// Shortcuts for the usual value kinds (the key as 8-bit text).
void setInt32(IProperties* properties, const char* key, std::int32_t value);
void setUInt32(IProperties* properties, const char* key, std::uint32_t value);
void setInterface(IProperties* properties, const char* key, IInterface* value);
// A text value is an engine string held as an interface entry.
void setText(IProperties* properties, const char* key, const char16_t* text);
void setText8(IProperties* properties, const char* key, const char* utf8);
// The integer of `key` (type 1 or 2), or `fallback`.
std::int32_t getInt32Or(IProperties* properties, const char* key, std::int32_t fallback);
// The string of `key` with a reference, or null when absent or not a string.
IString* getString(IProperties* properties, const char* key);

}  // namespace vexa
