// AES as the archive's block cipher, over OpenSSL 3.
#include "backupsyncerlib/archive/CAESBlockCipher.h"

#include "backupsyncerlib/archive/CError.h"
#include "backupsyncerlib/archive/CSecureRandomDataGenerator.h"
#include "backupsyncerlib/archive/IKeyDeriver.h"

#include <openssl/evp.h>

#include <cstring>

namespace crvarc {

namespace {

const EVP_CIPHER* aesCipherOf(std::size_t keySize, bool cbc) {
    switch (keySize) {
    case 16: return cbc ? EVP_aes_128_cbc() : EVP_aes_128_ecb();
    case 24: return cbc ? EVP_aes_192_cbc() : EVP_aes_192_ecb();
    default: return cbc ? EVP_aes_256_cbc() : EVP_aes_256_ecb();
    }
}

}  // namespace

CAESBlockCipher::CAESBlockCipher(int keyKind)
    : keySize_(keyKind == 0 ? 16 : keyKind == 1 ? 24 : 32), encryptContext_(EVP_CIPHER_CTX_new()),
      decryptContext_(EVP_CIPHER_CTX_new()) {
    if (!encryptContext_ || !decryptContext_) {
        EVP_CIPHER_CTX_free(encryptContext_);
        EVP_CIPHER_CTX_free(decryptContext_);
        throw CError(errc::InitFailed, "CAESBlockCipher: cannot create cipher context.");
    }
}

CAESBlockCipher::~CAESBlockCipher() {
    EVP_CIPHER_CTX_free(encryptContext_);
    EVP_CIPHER_CTX_free(decryptContext_);
}

CKeyBuffer CAESBlockCipher::generateKey(IRandomDataGenerator&) {
    // Key material always comes from the system's secure source, whatever generator the caller has.
    CKeyBuffer key(keySize_);
    CSecureRandomDataGenerator().generate(key.data(), key.size());
    return key;
}

CKeyBuffer CAESBlockCipher::deriveKey(const char* password, IKeyDeriver& deriver, const std::uint8_t* salt) {
    CKeyBuffer key(keySize_);
    deriver.deriveKey(password, salt, key.data(), key.size());
    return key;
}

void CAESBlockCipher::setEncryptKey(const CKeyBuffer& key) {
    if (key.size() != keySize_)
        throw CError(errc::InvalidArgument, "CAESBlockCipher: wrong key size.");
    encryptKey_ = key;
}

void CAESBlockCipher::setDecryptKey(const CKeyBuffer& key) {
    if (key.size() != keySize_)
        throw CError(errc::InvalidArgument, "CAESBlockCipher: wrong key size.");
    decryptKey_ = key;
}

void CAESBlockCipher::run(EVP_CIPHER_CTX* context, bool cbc, const std::uint8_t* iv, const std::uint8_t* in,
                          std::uint8_t* out, std::size_t length) {
    const bool encrypting = context == encryptContext_;
    const CKeyBuffer& key = encrypting ? encryptKey_ : decryptKey_;
    if (key.empty())
        throw CError(errc::CallOutOfOrder, "CAESBlockCipher: no key set.");
    int produced = 0;
    if (EVP_CipherInit_ex(context, aesCipherOf(keySize_, cbc), nullptr, key.data(), iv, encrypting ? 1 : 0) != 1 ||
        EVP_CIPHER_CTX_set_padding(context, 0) != 1 ||
        EVP_CipherUpdate(context, out, &produced, in, static_cast<int>(length)) != 1 ||
        static_cast<std::size_t>(produced) != length)
        throw CError(errc::InitFailed, "CAESBlockCipher: cipher operation failed.");
}

void CAESBlockCipher::encryptBlock(const std::uint8_t* in, std::uint8_t* out) { run(encryptContext_, false, nullptr, in, out, 16); }

void CAESBlockCipher::decryptBlock(const std::uint8_t* in, std::uint8_t* out) { run(decryptContext_, false, nullptr, in, out, 16); }

void CAESBlockCipher::encryptCbc(std::uint8_t* chain, const std::uint8_t* in, std::uint8_t* out, std::size_t blocks) {
    if (blocks == 0)
        return;
    run(encryptContext_, true, chain, in, out, blocks * 16);
    std::memcpy(chain, out + (blocks - 1) * 16, 16);
}

void CAESBlockCipher::decryptCbc(std::uint8_t* chain, const std::uint8_t* in, std::uint8_t* out, std::size_t blocks) {
    if (blocks == 0)
        return;
    std::uint8_t last[16];
    std::memcpy(last, in + (blocks - 1) * 16, 16);
    run(decryptContext_, true, chain, in, out, blocks * 16);
    std::memcpy(chain, last, 16);
}

}  // namespace crvarc
