// MD5 digests through OpenSSL's digest interface.
#include "minicrypt/hashlib/CMD5.h"

#include <openssl/evp.h>

#include <new>
#include <vector>

#include "zimra/CMemoryBlock.h"
#include "zimra/Create.h"

namespace minicrypt::hashlib {

namespace {

EVP_MD_CTX* md5ContextOf(void* context) {
    return static_cast<EVP_MD_CTX*>(context);
}

}  // namespace

CMD5::CMD5() : context(EVP_MD_CTX_new()) {
    if (!context || EVP_DigestInit_ex(md5ContextOf(context), EVP_md5(), nullptr) != 1) {
        EVP_MD_CTX_free(md5ContextOf(context));
        throw std::bad_alloc();
    }
}

CMD5::~CMD5() {
    EVP_MD_CTX_free(md5ContextOf(context));
}

void CMD5::update(const void* bytes, size_t count) {
    EVP_DigestUpdate(md5ContextOf(context), bytes, count);
}

void CMD5::updateFromStream(const zimra::P<zimra::IInStream>& stream) {
    std::vector<uint8_t> buffer(kReadSize);
    int32_t got;
    while ((got = stream->read(buffer.data(), kReadSize)) > 0)
        update(buffer.data(), static_cast<size_t>(got));
}

zimra::P<zimra::IMemoryBlock> CMD5::getDigest() {
    uint8_t digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_DigestFinal_ex(md5ContextOf(context), digest, &length);
    return zimra::create<zimra::CMemoryBlock>(static_cast<int32_t>(length), digest);
}

zimra::P<IHash> createMD5Hash() {
    return zimra::create<CMD5>();
}

}  // namespace minicrypt::hashlib
