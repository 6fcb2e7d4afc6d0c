// PBKDF2 with HMAC-SHA-1 (PKCS #5 v2.0) as the archive's key deriver, over OpenSSL 3.
#pragma once

#include "backupsyncerlib/archive/IKeyDeriver.h"

namespace crvarc {

class CPKCS5_PBKDF2_SHA1_HMAC_KeyDeriver : public IKeyDeriver {
public:
    CPKCS5_PBKDF2_SHA1_HMAC_KeyDeriver(std::uint32_t saltSize = 16, std::uint32_t iterationCount = 2048)
        : saltSize_(saltSize), iterationCount_(iterationCount) {}

    const char* getName() override { return "PKCS#5_PBKDF2_SHA-1_HMAC"; }
    std::uint32_t getIterationCount() override { return iterationCount_; }
    std::uint32_t getSaltSize() override { return saltSize_; }
    void deriveKey(const char* password, const std::uint8_t* salt, std::uint8_t* out, std::size_t keyLength) override;

private:
    std::uint32_t saltSize_;
    std::uint32_t iterationCount_;
};

}  // namespace crvarc
