// Fuzzes the encrypted-part reader: the encryption header and its key records, one password try
// per input (the seeds' password), and the decryption of the part's data packages, with seeks.
#include "FuzzPartStream.h"

#include "backupsyncerlib/archive/CAESBlockCipher.h"
#include "backupsyncerlib/archive/CDecryptingStream.h"
#include "backupsyncerlib/archive/CError.h"
#include "backupsyncerlib/archive/CPKCS5_PBKDF2_SHA1_HMAC_KeyDeriver.h"
#include "backupsyncerlib/archive/CSHA1Hash.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CFuzzPartStream source(data, size);
    crvarc::CDecryptingStream stream(1, &source);
    crvarc::CAESBlockCipher cipher(2);
    crvarc::CSHA1Hash hash;
    try {
        stream.prepare();
        stream.setCipher(&cipher);
        stream.setHash(&hash);
        // One try with the record's own settings, kept cheap: the iteration count is what the file says.
        if (stream.getKeyRecordCount() > 0 && stream.getKeyRecordIterationCount(0) <= 4096) {
            crvarc::CPKCS5_PBKDF2_SHA1_HMAC_KeyDeriver deriver(stream.getKeyRecordSaltSize(0),
                                                               stream.getKeyRecordIterationCount(0));
            try {
                stream.tryPassword("fuzz", 0, &cipher, &deriver);
            } catch (const crvarc::CError&) {
            }
        }
        stream.beginPart(crvarc::kUnknown);
        std::uint8_t buffer[4096];
        std::uint64_t total = 0;
        while (total < (1u << 20)) {
            const std::size_t got = stream.read(buffer, sizeof buffer);
            if (got == 0)
                break;
            total += got;
        }
        if (stream.canSeek()) {
            stream.seek(stream.getPartLength() / 3);
            stream.read(buffer, sizeof buffer);
        }
    } catch (const crvarc::CError&) {
    }
    return 0;
}
