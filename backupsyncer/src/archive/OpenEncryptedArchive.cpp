// Unlocking an encrypted archive with a password.
#include "backupsyncerlib/archive/OpenEncryptedArchive.h"

#include "backupsyncerlib/archive/CError.h"
#include "backupsyncerlib/archive/CPKCS5_PBKDF2_SHA1_HMAC_KeyDeriver.h"

#include <cstring>

namespace crvarc {

bool unlockArchive(CDecryptingStream& stream, IBlockCipher& cipher, IHash& hash, const char* password) {
    stream.prepare();
    if (std::strcmp(stream.getCipherName(), "AES") != 0 || std::strcmp(stream.getHashName(), "SHA-1") != 0)
        throw CError(errc::InvalidData, "CDecryptingStream: unsupported cipher or hash algorithm.");
    stream.setCipher(&cipher);
    stream.setHash(&hash);
    for (int i = 0; i < stream.getKeyRecordCount(); ++i) {
        if (std::strcmp(stream.getKeyRecordCipherName(i), "AES") != 0 ||
            std::strcmp(stream.getKeyRecordDeriverName(i), "PKCS#5_PBKDF2_SHA-1_HMAC") != 0)
            continue;
        CPKCS5_PBKDF2_SHA1_HMAC_KeyDeriver deriver(stream.getKeyRecordSaltSize(i), stream.getKeyRecordIterationCount(i));
        try {
            if (stream.tryPassword(password, i, &cipher, &deriver))
                return true;
        } catch (const CError& e) {
            // A record whose sizes do not fit this cipher cannot hold the key for it.
            if (e.getCode() != errc::InvalidArgument)
                throw;
        }
    }
    return false;
}

}  // namespace crvarc
