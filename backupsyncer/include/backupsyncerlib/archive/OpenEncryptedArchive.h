// Unlocking an encrypted archive with a password, as restore and the probes do it.
#pragma once

#include "backupsyncerlib/archive/CDecryptingStream.h"

namespace crvarc {

// Prepares the stream, checks that it uses AES and SHA-1, sets them, and tries the password on every
// key record made with AES and PBKDF2-HMAC-SHA-1; other records are skipped. False: no record accepts
// the password. Errors of the part's encryption header are thrown as codes 5.
bool unlockArchive(CDecryptingStream& stream, IBlockCipher& cipher, IHash& hash, const char* password);

}  // namespace crvarc
