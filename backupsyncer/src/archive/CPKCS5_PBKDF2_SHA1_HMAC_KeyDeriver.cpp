// PBKDF2 with HMAC-SHA-1 as the archive's key deriver.
#include "backupsyncerlib/archive/CPKCS5_PBKDF2_SHA1_HMAC_KeyDeriver.h"

#include "backupsyncerlib/archive/CError.h"

#include <openssl/evp.h>

#include <climits>
#include <cstring>

namespace crvarc {

void CPKCS5_PBKDF2_SHA1_HMAC_KeyDeriver::deriveKey(const char* password, const std::uint8_t* salt, std::uint8_t* out,
                                                   std::size_t keyLength) {
    const std::size_t passwordLength = std::strlen(password);
    if (passwordLength > INT_MAX || saltSize_ > INT_MAX || iterationCount_ == 0 || iterationCount_ > INT_MAX ||
        keyLength > INT_MAX ||
        PKCS5_PBKDF2_HMAC(password, static_cast<int>(passwordLength), salt, static_cast<int>(saltSize_),
                          static_cast<int>(iterationCount_), EVP_sha1(), static_cast<int>(keyLength), out) != 1)
        throw CError(errc::InvalidArgument, "CPKCS5_PBKDF2_SHA1_HMAC_KeyDeriver: key derivation failed.");
}

}  // namespace crvarc
