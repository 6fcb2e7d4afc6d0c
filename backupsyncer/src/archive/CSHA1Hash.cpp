// SHA-1 as the archive's key-check hash, over OpenSSL 3.
#include "backupsyncerlib/archive/CSHA1Hash.h"

#include "backupsyncerlib/archive/CError.h"

#include <openssl/evp.h>

namespace crvarc {

void CSHA1Hash::hash(const void* data, std::size_t length, std::uint8_t* out) {
    unsigned int size = 0;
    if (EVP_Digest(data, length, out, &size, EVP_sha1(), nullptr) != 1 || size != 20)
        throw CError(errc::InitFailed, "CSHA1Hash: hashing failed.");
}

}  // namespace crvarc
