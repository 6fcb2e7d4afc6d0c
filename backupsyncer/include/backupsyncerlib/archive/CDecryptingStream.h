// Checks the encryption headers of encrypted parts, lets the caller try passwords, and delivers
// the plaintext of each part.
#pragma once

#include "backupsyncerlib/archive/CChunkReader.h"
#include "backupsyncerlib/archive/CKeyBuffer.h"
#include "backupsyncerlib/archive/CPropertyList.h"
#include "backupsyncerlib/archive/IBlockCipher.h"
#include "backupsyncerlib/archive/IHash.h"
#include "backupsyncerlib/archive/IKeyDeriver.h"
#include "backupsyncerlib/archive/IMultiPartStream.h"

#include <cstdint>
#include <string>
#include <vector>

namespace crvarc {

class CDecryptingStream : public IMultiPartStream {
public:
    // Key derivation iteration counts above this are refused: a file must not make opening it cost minutes.
    static constexpr std::uint32_t kMaxIterationCount = 1000000;

    CDecryptingStream(int version, IMultiPartStream* source);

    void prepare();
    const char* getCipherName() const { return cipherName_.c_str(); }
    const char* getHashName() const { return hashName_.c_str(); }
    int getKeyRecordCount() const { return static_cast<int>(records_.size()); }
    const char* getKeyRecordCipherName(int index) const { return records_.at(index).cipherName.c_str(); }
    const char* getKeyRecordDeriverName(int index) const { return records_.at(index).deriverName.c_str(); }
    std::uint32_t getKeyRecordIterationCount(int index) const { return records_.at(index).iterations; }
    std::uint32_t getKeyRecordSaltSize(int index) const { return static_cast<std::uint32_t>(records_.at(index).salt.size()); }

    void setCipher(IBlockCipher* cipher);
    void setHash(IHash* hash);
    // False for a wrong password; the data key is kept only for the right one.
    bool tryPassword(const char* password, int recordIndex, IBlockCipher* recordCipher, IKeyDeriver* deriver);

    std::size_t read(void* buffer, std::size_t count) override;
    std::uint64_t skip(std::uint64_t count) override;
    bool isEndOfPart() override { return partEnded_; }
    std::uint64_t getPartLength() override { return payloadSize_; }
    std::uint64_t getPartPosition() override { return plainPosition_; }
    bool canSeek() override;
    void seek(std::uint64_t position) override;

    std::uint64_t getMinPartLength() override { return kUnknown; }
    void beginPart(std::uint64_t maxLength) override;
    int getPartIndex() override { return partIndex_; }
    std::uint64_t getMaxPartLength() override { return maxLength_; }
    bool isEndOfStream() override;
    std::uint64_t estimateLength(std::uint64_t, int* partCount) override;
    std::uint64_t getTotalPosition() override { return totalBefore_ + plainPosition_; }
    std::uint64_t getOuterPartLength(std::uint64_t) override { return kUnknown; }

private:
    struct KeyRecord {
        std::string cipherName;
        std::uint32_t blockSize = 0;
        std::uint32_t keySize = 0;
        std::string deriverName;
        std::uint32_t iterations = 0;
        std::vector<std::uint8_t> salt;
        std::vector<std::uint8_t> iv;
        std::vector<std::uint8_t> wrappedKey;
    };

    void readHeaderChunk(bool isTrailer);
    void findTrailerBackwards();
    void readPackageHeader();
    void closePackage();
    void finishPart();
    void fillBuffer();
    std::uint64_t packageHeaderLength(std::uint64_t packageIndex) const;

    int version_;
    IMultiPartStream* source_;
    CChunkReader reader_;
    bool prepared_ = false;
    bool headerSeen_ = false;
    std::string cipherName_;
    std::string hashName_;
    std::uint32_t blockSize_ = 0;
    std::uint32_t keySize_ = 0;
    std::uint32_t hashSize_ = 0;
    std::vector<std::uint8_t> keyCheck_;
    std::vector<KeyRecord> records_;
    std::uint64_t P_ = 0;
    std::uint32_t h_ = 1;
    std::uint32_t t_ = 4;
    std::uint64_t payloadSize_ = kUnknown;
    std::vector<std::uint8_t> partIv_;
    CPropertyList properties_;
    IBlockCipher* cipher_ = nullptr;
    IHash* hash_ = nullptr;
    bool haveKey_ = false;

    int partIndex_ = -1;
    std::uint64_t maxLength_ = kUnknown;
    bool partEnded_ = false;
    std::uint64_t encdLength_ = kUnknown;
    std::uint64_t encdChunkStart_ = 0;
    std::uint64_t plainPosition_ = 0;
    std::uint64_t totalBefore_ = 0;
    std::uint64_t packageIndex_ = 0;
    std::uint64_t packagePlain_ = 0;
    std::uint64_t packageTaken_ = 0;
    std::uint64_t packageCipherLeft_ = 0;
    bool lastPackage_ = false;
    bool packageClosed_ = false;
    int continues_ = -1;
    std::uint32_t packageCrc_ = 0;
    bool packageCrcActive_ = true;
    CKeyBuffer chain_;
    CKeyBuffer plain_;
    std::vector<std::uint8_t> cipherText_;
    std::size_t bufferLength_ = 0;
    std::size_t bufferPosition_ = 0;
};

}  // namespace crvarc
