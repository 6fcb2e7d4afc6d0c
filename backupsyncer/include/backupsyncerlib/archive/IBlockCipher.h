// A block cipher of the archive encryption, with key handling and CBC chaining.
#pragma once

#include "backupsyncerlib/archive/CKeyBuffer.h"

#include <cstddef>
#include <cstdint>

namespace crvarc {

class IKeyDeriver;
class IRandomDataGenerator;

class IBlockCipher {
public:
    virtual ~IBlockCipher() = default;
    virtual const char* getName() = 0;
    virtual std::size_t getKeyBufferSize() = 0;
    virtual std::size_t getKeySize() = 0;
    virtual std::size_t getBlockSize() = 0;
    virtual CKeyBuffer generateKey(IRandomDataGenerator& random) = 0;
    virtual CKeyBuffer deriveKey(const char* password, IKeyDeriver& deriver, const std::uint8_t* salt) = 0;
    virtual void setEncryptKey(const CKeyBuffer& key) = 0;
    virtual void setDecryptKey(const CKeyBuffer& key) = 0;
    virtual void encryptBlock(const std::uint8_t* in, std::uint8_t* out) = 0;
    virtual void decryptBlock(const std::uint8_t* in, std::uint8_t* out) = 0;
    // CBC over whole blocks: each plaintext block is XORed with `chain` before it is encrypted,
    // and `chain` ends as the last ciphertext block.
    virtual void encryptCbc(std::uint8_t* chain, const std::uint8_t* in, std::uint8_t* out, std::size_t blocks);
    virtual void decryptCbc(std::uint8_t* chain, const std::uint8_t* in, std::uint8_t* out, std::size_t blocks);
};

}  // namespace crvarc
