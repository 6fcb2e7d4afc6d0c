// MD5 digests through OpenSSL.
#pragma once

#include <cstdint>

#include "minicrypt/hashlib/CAbstractHash.h"

namespace minicrypt::hashlib {

class CMD5 : public CAbstractHash {
public:
    // Streams are read in pieces of this many bytes.
    static constexpr int32_t kReadSize = 1048576;

    CMD5();
    ~CMD5() override;
    CMD5(const CMD5&) = delete;
    CMD5& operator=(const CMD5&) = delete;

    void updateFromStream(const zimra::P<zimra::IInStream>& stream) override;
    zimra::P<zimra::IMemoryBlock> getDigest() override;

    // Feeds raw bytes.
    void update(const void* bytes, size_t count);

private:
    void* context;  // OpenSSL's EVP_MD_CTX
};

zimra::P<IHash> createMD5Hash();

}  // namespace minicrypt::hashlib
