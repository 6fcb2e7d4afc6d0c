// CBC chaining over single blocks, for ciphers without a faster path.
#include "backupsyncerlib/archive/IBlockCipher.h"

#include <cstring>
#include <vector>

namespace crvarc {

void IBlockCipher::encryptCbc(std::uint8_t* chain, const std::uint8_t* in, std::uint8_t* out, std::size_t blocks) {
    const std::size_t B = getBlockSize();
    std::vector<std::uint8_t> block(B);
    for (std::size_t i = 0; i < blocks; ++i) {
        for (std::size_t b = 0; b < B; ++b)
            block[b] = static_cast<std::uint8_t>(in[i * B + b] ^ chain[b]);
        encryptBlock(block.data(), out + i * B);
        std::memcpy(chain, out + i * B, B);
    }
}

void IBlockCipher::decryptCbc(std::uint8_t* chain, const std::uint8_t* in, std::uint8_t* out, std::size_t blocks) {
    const std::size_t B = getBlockSize();
    std::vector<std::uint8_t> cipherBlock(B);
    for (std::size_t i = 0; i < blocks; ++i) {
        std::memcpy(cipherBlock.data(), in + i * B, B);
        decryptBlock(cipherBlock.data(), out + i * B);
        for (std::size_t b = 0; b < B; ++b)
            out[i * B + b] ^= chain[b];
        std::memcpy(chain, cipherBlock.data(), B);
    }
}

}  // namespace crvarc
