// AES as the archive's block cipher, over OpenSSL 3.
#pragma once

#include "backupsyncerlib/archive/IBlockCipher.h"

typedef struct evp_cipher_ctx_st EVP_CIPHER_CTX;

namespace crvarc {

class CAESBlockCipher : public IBlockCipher {
public:
    // 0: AES-128, 1: AES-192, anything else: AES-256.
    explicit CAESBlockCipher(int keyKind = 2);
    ~CAESBlockCipher() override;
    CAESBlockCipher(const CAESBlockCipher&) = delete;
    CAESBlockCipher& operator=(const CAESBlockCipher&) = delete;

    const char* getName() override { return "AES"; }
    std::size_t getKeyBufferSize() override { return keySize_; }
    std::size_t getKeySize() override { return keySize_; }
    std::size_t getBlockSize() override { return 16; }
    CKeyBuffer generateKey(IRandomDataGenerator& random) override;
    CKeyBuffer deriveKey(const char* password, IKeyDeriver& deriver, const std::uint8_t* salt) override;
    void setEncryptKey(const CKeyBuffer& key) override;
    void setDecryptKey(const CKeyBuffer& key) override;
    void encryptBlock(const std::uint8_t* in, std::uint8_t* out) override;
    void decryptBlock(const std::uint8_t* in, std::uint8_t* out) override;
    void encryptCbc(std::uint8_t* chain, const std::uint8_t* in, std::uint8_t* out, std::size_t blocks) override;
    void decryptCbc(std::uint8_t* chain, const std::uint8_t* in, std::uint8_t* out, std::size_t blocks) override;

private:
    void run(EVP_CIPHER_CTX* context, bool cbc, const std::uint8_t* iv, const std::uint8_t* in, std::uint8_t* out,
             std::size_t length);

    std::size_t keySize_;
    CKeyBuffer encryptKey_;
    CKeyBuffer decryptKey_;
    EVP_CIPHER_CTX* encryptContext_;
    EVP_CIPHER_CTX* decryptContext_;
};

}  // namespace crvarc
