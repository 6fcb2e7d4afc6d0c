// Globally unique identifiers, their factory, and the process's generator of unique numbers.
#pragma once

#include <cstdint>

#include "zimra/IBase.h"
#include "zimra/P.h"
#include "zimra/SingletonCreator.h"
#include "zimra/String.h"

namespace zimra {

class IGUID : public virtual IBase {
public:
    // The registry form: "{", 8-4-4-4-12 upper-case hexadecimal digits, "}".
    virtual String toString() const override = 0;
    // CCastError when the other object is no GUID of this platform.
    virtual bool equals(const IGUID& other) = 0;
    // Like the factory's createGUIDFromString, but null instead of an error.
    virtual P<IGUID> parse(const String& text) = 0;
    // The 16 bytes in the Windows layout (the first three fields little-endian).
    virtual void getBytes(uint8_t out[16]) const = 0;
};

class IGUIDFactory : public virtual IBase {
public:
    // A new random (version 4) GUID; CException "Error create GUID" / "OS Error" without randomness.
    virtual P<IGUID> createGUID() = 0;
    // The text with or without its braces; CException "Error create GUID" / "OS Error" for any other text.
    virtual P<IGUID> createGUIDFromString(const String& text) = 0;
};

class IUniqueNumberGenerator : public virtual IBase {
public:
    // Never the same number twice in one process.
    virtual uint64_t next() = 0;
};

template <>
P<IGUIDFactory>& createSingleton<IGUIDFactory>(P<IGUIDFactory>& out);
template <>
P<IUniqueNumberGenerator>& createSingleton<IUniqueNumberGenerator>(P<IUniqueNumberGenerator>& out);

}  // namespace zimra
