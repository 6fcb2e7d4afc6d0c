// Encrypts each part of an inner multi-part stream into one encrypted part ("ENCH", "ENCD", "ENCT").
#pragma once

#include "backupsyncerlib/archive/CKeyBuffer.h"
#include "backupsyncerlib/archive/IBlockCipher.h"
#include "backupsyncerlib/archive/IHash.h"
#include "backupsyncerlib/archive/IKeyDeriver.h"
#include "backupsyncerlib/archive/IMultiPartStream.h"
#include "backupsyncerlib/archive/IRandomDataGenerator.h"

#include <cstdint>
#include <vector>

namespace crvarc {

class CEncryptingStream : public IMultiPartStream {
public:
    // The data key, salts, IVs and fill bytes always come from the system's secure random source;
    // `random` is accepted for the interface's sake only.
    CEncryptingStream(int version, IMultiPartStream* inner, IBlockCipher* cipher, IHash* hash,
                      IRandomDataGenerator* random, std::uint64_t packageSize = 65536);
    ~CEncryptingStream() override;
    CEncryptingStream(const CEncryptingStream&) = delete;
    CEncryptingStream& operator=(const CEncryptingStream&) = delete;

    // One record per password, before the first part.
    void addKeyRecord(IBlockCipher* cipher, IKeyDeriver* deriver, const char* password);

    std::size_t read(void* buffer, std::size_t count) override;
    std::uint64_t skip(std::uint64_t count) override;
    bool isEndOfPart() override;
    std::uint64_t getPartLength() override;
    std::uint64_t getPartPosition() override { return position_; }
    bool canSeek() override { return false; }
    void seek(std::uint64_t position) override;

    std::uint64_t getMinPartLength() override;
    void beginPart(std::uint64_t maxLength) override;
    int getPartIndex() override { return partIndex_; }
    std::uint64_t getMaxPartLength() override { return maxLength_; }
    bool isEndOfStream() override;
    std::uint64_t estimateLength(std::uint64_t maxPartLength, int* partCount) override;
    std::uint64_t getTotalPosition() override { return totalPosition_; }
    std::uint64_t getOuterPartLength(std::uint64_t maxLength) override;

private:
    struct KeyRecord {
        IBlockCipher* cipher;
        CKeyBuffer key;
        IKeyDeriver* deriver;
        CKeyBuffer salt;
    };
    struct Segment {
        std::uint64_t length = 0;
        std::uint64_t remaining = 0;
    };

    void prepare();
    void frameHeader(const char* id);
    const std::uint8_t* segmentData(int segment) const;
    void enterSegment(int segment);
    void leaveSegment();
    bool buildPackage();
    std::size_t readInner(std::uint8_t* dst, std::size_t count);
    std::uint64_t encryptedSize(std::uint64_t n) const;
    std::uint64_t largestPlaintext(std::uint64_t m) const;

    int version_;
    IMultiPartStream* inner_;
    IBlockCipher* cipher_;
    IHash* hash_;
    std::uint64_t P_;
    std::uint64_t B_;
    std::vector<KeyRecord> records_;
    bool prepared_ = false;
    CKeyBuffer dataKey_;
    CKeyBuffer header_;  // the "ENCH" / "ENCT" chunk
    std::uint64_t E_ = 0;
    std::uint64_t O_ = 0;
    std::size_t payloadAt_ = 0;
    std::size_t ivAt_ = 0;
    Segment segments_[7];
    int segment_ = 0;
    std::uint8_t encdHeader_[16] = {};
    std::uint8_t encdTrailer_[20] = {};
    std::uint8_t packageHeader_[9] = {};
    std::uint32_t packageHeaderLength_ = 1;
    std::uint8_t packageCrc_[4] = {};
    std::uint64_t maxLength_ = 0;
    std::uint64_t outerLength_ = kUnknown;
    std::uint64_t innerMax_ = kUnknown;
    int partIndex_ = -1;
    std::uint64_t position_ = 0;
    std::uint64_t totalPosition_ = 0;
    std::uint64_t totalAtPartStart_ = 0;
    std::uint64_t encdContentStart_ = 0;
    std::uint32_t contentCrc_ = 0;
    CKeyBuffer plain_;
    std::vector<std::uint8_t> cipherText_;
    std::uint64_t cipherLength_ = 0;
    CKeyBuffer chain_;
    std::uint8_t lookahead_ = 0;
    bool lookaheadValid_ = false;
    bool noMorePackages_ = false;
};

}  // namespace crvarc
