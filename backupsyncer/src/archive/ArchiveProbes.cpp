// Recognising an archive part file and reading its header.
#include "backupsyncerlib/archive/ArchiveProbes.h"

#include "backupsyncerlib/archive/CAESBlockCipher.h"
#include "backupsyncerlib/archive/CChunkReader.h"
#include "backupsyncerlib/archive/CDecryptingStream.h"
#include "backupsyncerlib/archive/CError.h"
#include "backupsyncerlib/archive/CMultiPartFileStream.h"
#include "backupsyncerlib/archive/CPKCS5_PBKDF2_SHA1_HMAC_KeyDeriver.h"
#include "backupsyncerlib/archive/CSHA1Hash.h"
#include "backupsyncerlib/archive/OpenEncryptedArchive.h"

#include <cstring>
#include <vector>

namespace crvarc {

bool isArchiveFile(const std::string& path, const char* signature, ArchiveFileFlags& flags) {
    flags = ArchiveFileFlags{};
    try {
        CMultiPartFileStream file;
        file.setPartFile(path, true, 0);
        file.beginPart(kUnknown);
        const std::size_t length = std::strlen(signature);
        std::vector<char> start(length);
        if (file.read(start.data(), length) != length || std::memcmp(start.data(), signature, length) != 0)
            return false;
        CChunkReader reader(&file);
        if (!reader.openChunk())
            return false;
        if (reader.isId("ENCH")) {
            flags.encrypted = true;
            flags.valid = true;
        } else if (reader.isId("ARCH")) {
            flags.valid = true;
        }
        return flags.valid;
    } catch (const CError&) {
        return false;
    }
}

bool readArchiveHeader(CArchiveHeader& header, const std::string& path, const char* signature, const char* password) {
    try {
        CMultiPartFileStream file;
        file.setPartFile(path, true, std::strlen(signature));
        if (!password) {
            file.beginPart(kUnknown);
            header.read(&file);
            return true;
        }
        CDecryptingStream decrypting(1, &file);
        CAESBlockCipher cipher(2);
        CSHA1Hash hash;
        if (!unlockArchive(decrypting, cipher, hash, password))
            return false;
        decrypting.beginPart(kUnknown);
        header.read(&decrypting);
        return true;
    } catch (const CError&) {
        return false;
    }
}

}  // namespace crvarc
