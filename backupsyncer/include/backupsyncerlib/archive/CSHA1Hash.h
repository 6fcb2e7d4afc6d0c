// SHA-1 as the archive's key-check hash, over OpenSSL 3.
#pragma once

#include "backupsyncerlib/archive/IHash.h"

namespace crvarc {

class CSHA1Hash : public IHash {
public:
    const char* getName() override { return "SHA-1"; }
    std::size_t getHashSize() override { return 20; }
    void hash(const void* data, std::size_t length, std::uint8_t* out) override;
};

}  // namespace crvarc
