// The 6-byte hardware address of a network adapter, read from and written as text.
#pragma once

#include <cstdint>

#include "zimra/CObject.h"
#include "zimra/String.h"

namespace zimra {

class CMacAddress : public CObject {
public:
    // The bytes in transmission order: the first is the leftmost pair of the text.
    explicit CMacAddress(const uint8_t (&bytes)[6]);
    // Six pairs of hexadecimal digits, either separated by '-' or ':' ("00:1a:2b:3c:4d:5e"; '-' wins when
    // the text has both) or not separated at all ("001A2B3C4D5E"). Anything else raises CException
    // "Could not parse mac address '<text>'".
    explicit CMacAddress(const String& text);

    // "00-1A-2B-3C-4D-5E".
    String toString() const override;

private:
    void parse(const String& text);

    uint8_t bytes[6] = {};
};

}  // namespace zimra
