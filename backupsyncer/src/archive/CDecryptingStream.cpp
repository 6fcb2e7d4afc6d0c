// Checks the encryption headers of encrypted parts, tries passwords and delivers each part's plaintext.
#include "backupsyncerlib/archive/CDecryptingStream.h"

#include "backupsyncerlib/archive/CError.h"
#include "backupsyncerlib/archive/ChunkFormat.h"
#include "backupsyncerlib/archive/EncryptionSizes.h"

#include <algorithm>
#include <cstring>

namespace crvarc {

namespace {

constexpr std::size_t kDecryptBufferSize = 65536;
// Limits on sizes in the header beyond which no real archive goes; they keep allocations bounded.
constexpr std::uint32_t kDecryptMaxFieldSize = 4096;

[[noreturn]] void invalidEncryption(const char* message) { throw CError(errc::InvalidData, message); }

std::vector<std::uint8_t> readBytesOf(CChunkReader& reader, std::uint64_t count) {
    std::vector<std::uint8_t> bytes;
    while (count > 0) {
        const std::size_t step = static_cast<std::size_t>(std::min<std::uint64_t>(count, 65536));
        const std::size_t at = bytes.size();
        bytes.resize(at + step);
        reader.read(bytes.data() + at, step);
        count -= step;
    }
    return bytes;
}

}  // namespace

CDecryptingStream::CDecryptingStream(int version, IMultiPartStream* source)
    : version_(version), source_(source), reader_(source) {}

void CDecryptingStream::prepare() {
    if (prepared_)
        return;
    source_->beginPart(kUnknown);
    reader_.attach(source_);
    for (;;) {
        if (!reader_.openChunk() || reader_.isId("ENCD"))
            invalidEncryption("CDecryptingStream: missing ENCH block");
        if (reader_.isId("ENCH"))
            break;
        reader_.skipToEnd();
    }
    readHeaderChunk(false);
    prepared_ = true;
}

void CDecryptingStream::readHeaderChunk(bool isTrailer) {
    const bool first = !headerSeen_;
    const std::string cipherName = reader_.readString();
    if (!first && cipherName != cipherName_)
        invalidEncryption("CDecryptingStream: part uses different cipher algorithm");
    const std::uint32_t blockSize = reader_.readU32();
    if (blockSize == 0 || blockSize > kDecryptMaxFieldSize)
        invalidEncryption("CDecryptingStream: invalid cipher block size");
    if (!first && blockSize != blockSize_)
        invalidEncryption("CDecryptingStream: part uses different block size");
    const std::uint32_t keySize = reader_.readU32();
    if (keySize == 0 || keySize > kDecryptMaxFieldSize)
        invalidEncryption("CDecryptingStream: invalid cipher key size");
    if (!first && keySize != keySize_)
        invalidEncryption("CDecryptingStream: part uses different key size");
    const std::string hashName = reader_.readString();
    if (!first && hashName != hashName_)
        invalidEncryption("CDecryptingStream: part uses different hash algorithm");
    const std::uint32_t hashSize = reader_.readU32();
    if (hashSize == 0 || hashSize > kDecryptMaxFieldSize)
        invalidEncryption("CDecryptingStream: invalid hash size");
    if (!first && hashSize != hashSize_)
        invalidEncryption("CDecryptingStream: part uses different hash size");
    std::vector<std::uint8_t> keyCheck;
    if (version_ == 0)
        keyCheck = readBytesOf(reader_, hashSize);
    const std::uint32_t count = reader_.readU32();
    if (count == 0 || count > 0x7FFFFFFFu)
        invalidEncryption("CDecryptingStream: invalid number of key records");
    if (!first && count != records_.size())
        invalidEncryption("CDecryptingStream: part has different key record count");
    std::vector<KeyRecord> records;
    for (std::uint32_t i = 0; i < count; ++i) {
        KeyRecord r;
        r.cipherName = reader_.readString();
        r.blockSize = reader_.readU32();
        if (r.blockSize < 1 || r.blockSize > kDecryptMaxFieldSize)
            invalidEncryption("CDecryptingStream: invalid cipher block size");
        r.keySize = reader_.readU32();
        if (r.keySize < 1 || r.keySize > kDecryptMaxFieldSize)
            invalidEncryption("CDecryptingStream: invalid cipher key size");
        r.deriverName = reader_.readString();
        r.iterations = reader_.readU32();
        if (r.iterations > kMaxIterationCount)
            invalidEncryption("CDecryptingStream: invalid key deriver iteration count");
        const std::uint32_t saltSize = reader_.readU32();
        if (saltSize > kDecryptMaxFieldSize)
            invalidEncryption("CDecryptingStream: invalid key derivation salt size");
        r.salt = readBytesOf(reader_, saltSize);
        r.iv = readBytesOf(reader_, r.blockSize);
        r.wrappedKey = readBytesOf(reader_, encsize::roundUp(keySize + (version_ >= 1 ? hashSize : 0), r.blockSize));
        records.push_back(std::move(r));
    }
    const std::uint64_t packageSize = reader_.readU64();
    if (packageSize == 0 || packageSize % blockSize != 0 || static_cast<std::int64_t>(packageSize) < 0)
        invalidEncryption("CDecryptingStream: invalid data package size");
    const std::uint32_t headerSize = reader_.readU32();
    if (headerSize < 1 || headerSize > kDecryptMaxFieldSize)
        invalidEncryption("CDecryptingStream: invalid data package header size");
    const std::uint32_t trailerSize = reader_.readU32();
    if (trailerSize < 4 || trailerSize > kDecryptMaxFieldSize)
        invalidEncryption("CDecryptingStream: invalid data package trailer size");
    const std::uint64_t payload = reader_.readU64();
    if (static_cast<std::int64_t>(payload) < 0 && payload != kUnknown)
        invalidEncryption("CDecryptingStream: invalid data payload size");
    std::vector<std::uint8_t> iv = readBytesOf(reader_, blockSize);
    CPropertyList properties;
    if (version_ >= 1)
        properties.read(reader_);
    if (reader_.getLength() != kUnknown)
        reader_.skipToEnd();

    cipherName_ = cipherName;
    hashName_ = hashName;
    blockSize_ = blockSize;
    keySize_ = keySize;
    hashSize_ = hashSize;
    keyCheck_ = std::move(keyCheck);
    records_ = std::move(records);
    P_ = packageSize;
    h_ = headerSize;
    t_ = trailerSize;
    if (!isTrailer || payload != kUnknown)
        payloadSize_ = payload;
    partIv_ = std::move(iv);
    properties_ = properties;
    headerSeen_ = true;
}

void CDecryptingStream::setCipher(IBlockCipher* cipher) {
    if (cipher->getBlockSize() != blockSize_ || cipher->getKeySize() != keySize_)
        throw CError(errc::InvalidArgument, "CDecryptingStream: cipher algorithm uses wrong parameters.");
    cipher_ = cipher;
}

void CDecryptingStream::setHash(IHash* hash) {
    if (hash->getHashSize() != hashSize_)
        throw CError(errc::InvalidArgument, "CDecryptingStream: hash algorithm uses wrong parameters.");
    hash_ = hash;
}

bool CDecryptingStream::tryPassword(const char* password, int recordIndex, IBlockCipher* recordCipher,
                                    IKeyDeriver* deriver) {
    if (!cipher_ || !hash_ || !password)
        throw CError(errc::CallOutOfOrder, "CDecryptingStream: cipher or hash object not set.");
    if (recordIndex < 0 || static_cast<std::size_t>(recordIndex) >= records_.size())
        throw CError(errc::InvalidArgument, "CDecryptingStream: no such key record.");
    const KeyRecord& r = records_[static_cast<std::size_t>(recordIndex)];
    if (r.blockSize != recordCipher->getBlockSize() || r.keySize != recordCipher->getKeySize())
        throw CError(errc::InvalidArgument, "CDecryptingStream: cipher algorithm uses wrong parameters.");
    if (r.salt.size() != deriver->getSaltSize() || r.iterations != deriver->getIterationCount())
        throw CError(errc::InvalidArgument, "CDecryptingStream: key derivation algorithm uses wrong parameters.");
    CKeyBuffer derived = recordCipher->deriveKey(password, *deriver, r.salt.data());
    recordCipher->setDecryptKey(derived);
    CKeyBuffer clear(r.wrappedKey.size());
    CKeyBuffer iv(r.iv.data(), r.iv.size());
    recordCipher->decryptCbc(iv.data(), r.wrappedKey.data(), clear.data(), r.wrappedKey.size() / r.blockSize);
    if (clear.size() < keySize_ + (version_ >= 1 ? hashSize_ : 0))
        return false;
    std::vector<std::uint8_t> digest(hashSize_);
    hash_->hash(clear.data(), keySize_, digest.data());
    const std::uint8_t* expected = version_ >= 1 ? clear.data() + keySize_ : keyCheck_.data();
    if (std::memcmp(digest.data(), expected, hashSize_) != 0)
        return false;
    CKeyBuffer dataKey(clear.data(), keySize_);
    cipher_->setDecryptKey(dataKey);
    haveKey_ = true;
    return true;
}

void CDecryptingStream::findTrailerBackwards() {
    std::uint64_t position = source_->getPartLength();
    for (;;) {
        if (position < kChunkOverhead)
            invalidEncryption("CDecryptingStream: missing ENCT block");
        source_->seek(position - 16);
        char id[4];
        std::uint64_t length = 0;
        reader_.readTrailer(id, length);
        if (std::memcmp(id, "ENCD", 4) == 0)
            invalidEncryption("CDecryptingStream: missing ENCT block");
        if (length > position - kChunkOverhead)
            invalidEncryption("CDecryptingStream: missing ENCT block");
        const std::uint64_t start = position - length - kChunkOverhead;
        if (std::memcmp(id, "ENCT", 4) == 0) {
            source_->seek(start);
            if (!reader_.openChunk())
                invalidEncryption("CDecryptingStream: Chunk header expected.");
            if (!reader_.isId("ENCT"))
                invalidEncryption("CDecryptingStream: Unexpected chunk header.");
            return;
        }
        position = start;
    }
}

void CDecryptingStream::beginPart(std::uint64_t maxLength) {
    if (!prepared_)
        throw CError(errc::CallOutOfOrder, "CDecryptingStream: prepare has not been called");
    if (partIndex_ >= 0 && !partEnded_)
        throw CError(errc::CallOutOfOrder, "CDecryptingStream: end of part not yet reached.");
    if (isEndOfStream())
        throw CError(errc::EndOfStream, "CDecryptingStream: end of stream.");
    if (!haveKey_)
        throw CError(errc::CallOutOfOrder, "CDecryptingStream: cipher and or hash object not set.");
    partIndex_ += 1;
    totalBefore_ += plainPosition_;
    if (partIndex_ > 0) {
        source_->beginPart(kUnknown);
        reader_.attach(source_);
        for (;;) {
            if (!reader_.openChunk() || reader_.isId("ENCD"))
                invalidEncryption("CDecryptingStream: missing ENCH block");
            if (reader_.isId("ENCH"))
                break;
            reader_.skipToEnd();
        }
        readHeaderChunk(false);
    }
    if (payloadSize_ == kUnknown && source_->canSeek() && source_->getPartLength() != kUnknown) {
        const std::uint64_t back = source_->getPartPosition();
        findTrailerBackwards();
        readHeaderChunk(true);
        if (payloadSize_ == kUnknown)
            invalidEncryption("CDecryptingStream: invalid data payload field in ENCT block");
        source_->seek(back);
        reader_.reset();
    }
    for (;;) {
        if (!reader_.openChunk() || reader_.isId("ENCT"))
            invalidEncryption("CDecryptingStream: missing ENCD block");
        if (reader_.isId("ENCD"))
            break;
        reader_.skipToEnd();
    }
    encdLength_ = reader_.getLength();
    encdChunkStart_ = reader_.getContentStart() - kChunkHeaderSize;
    if (payloadSize_ != kUnknown && encdLength_ != kUnknown &&
        encsize::expectedEncdLength(payloadSize_, P_, blockSize_, h_, t_) != encdLength_)
        invalidEncryption("CDecryptingStream: ENCD block has invalid size");
    if (maxLength != kUnknown && (payloadSize_ == kUnknown || payloadSize_ > maxLength))
        throw CError(errc::InvalidArgument, "CDecryptingStream: max part length is too small.");
    maxLength_ = maxLength;
    partEnded_ = false;
    plainPosition_ = 0;
    packageIndex_ = 0;
    continues_ = -1;
    chain_ = CKeyBuffer(partIv_.data(), partIv_.size());
    plain_.resize(kDecryptBufferSize / blockSize_ * blockSize_ + blockSize_);
    cipherText_.resize(plain_.size());
    bufferLength_ = bufferPosition_ = 0;
    readPackageHeader();
    if (packagePlain_ == 0 && lastPackage_) {
        closePackage();
        finishPart();
    }
}

void CDecryptingStream::readPackageHeader() {
    std::vector<std::uint8_t> header(h_);
    reader_.read(header.data(), h_);
    packageCrc_ = crc32Update(0, header.data(), h_);
    packageCrcActive_ = true;
    const std::uint8_t flags = header[0];
    if (flags & 1) {
        std::uint8_t length[8];
        reader_.read(length, 8);
        packageCrc_ = crc32Update(packageCrc_, length, 8);
        packagePlain_ = readU64(length);
        if (packagePlain_ > P_)
            invalidEncryption("CDecryptingStream: invalid data package length.");
        lastPackage_ = true;
        continues_ = version_ >= 1 ? ((flags >> 1) & 1) : -1;
    } else {
        packagePlain_ = P_;
        lastPackage_ = false;
    }
    packageTaken_ = 0;
    packageClosed_ = false;
    packageCipherLeft_ = encsize::roundUp(packagePlain_, blockSize_);
    bufferLength_ = bufferPosition_ = 0;
}

void CDecryptingStream::closePackage() {
    if (packageClosed_)
        return;
    packageClosed_ = true;
    std::vector<std::uint8_t> trailer(t_);
    reader_.read(trailer.data(), t_);
    if (packageCrcActive_) {
        packageCrc_ = crc32Update(packageCrc_, trailer.data(), t_ - 4);
        if (readU32(trailer.data() + t_ - 4) != packageCrc_)
            invalidEncryption("CDecryptingStream: Data package failed CRC check.");
    }
    packageIndex_ += 1;
}

void CDecryptingStream::finishPart() {
    partEnded_ = true;
    reader_.closeChunk();
    reader_.reset();
    while (reader_.openChunk())
        reader_.skipToEnd();
}

void CDecryptingStream::fillBuffer() {
    const std::uint64_t take = std::min<std::uint64_t>(packageCipherLeft_, plain_.size());
    reader_.read(cipherText_.data(), take);
    if (packageCrcActive_)
        packageCrc_ = crc32Update(packageCrc_, cipherText_.data(), static_cast<std::size_t>(take));
    cipher_->decryptCbc(chain_.data(), cipherText_.data(), plain_.data(), static_cast<std::size_t>(take / blockSize_));
    packageCipherLeft_ -= take;
    // With all its ciphertext read, the package is checked before any of it is handed on.
    if (packageCipherLeft_ == 0)
        closePackage();
    bufferLength_ = static_cast<std::size_t>(std::min<std::uint64_t>(take, packagePlain_ - packageTaken_));
    bufferPosition_ = 0;
}

std::size_t CDecryptingStream::read(void* buffer, std::size_t count) {
    auto* out = static_cast<std::uint8_t*>(buffer);
    std::size_t done = 0;
    while (done < count && !partEnded_ && partIndex_ >= 0) {
        if (bufferPosition_ < bufferLength_) {
            const std::size_t n = std::min(count - done, bufferLength_ - bufferPosition_);
            if (out)
                std::memcpy(out + done, plain_.data() + bufferPosition_, n);
            bufferPosition_ += n;
            packageTaken_ += n;
            plainPosition_ += n;
            done += n;
            continue;
        }
        if (packageTaken_ < packagePlain_) {
            fillBuffer();
            continue;
        }
        closePackage();
        if (lastPackage_) {
            finishPart();
            break;
        }
        readPackageHeader();
        if (packagePlain_ == 0 && lastPackage_) {
            closePackage();
            finishPart();
        }
    }
    // The part's end is known as soon as its last plaintext byte is delivered.
    if (!partEnded_ && lastPackage_ && packageTaken_ == packagePlain_ && bufferPosition_ == bufferLength_ &&
        partIndex_ >= 0) {
        closePackage();
        finishPart();
    }
    return done;
}

std::uint64_t CDecryptingStream::skip(std::uint64_t count) {
    std::uint64_t done = 0;
    while (done < count) {
        const std::size_t step = static_cast<std::size_t>(std::min<std::uint64_t>(count - done, 1u << 30));
        const std::size_t got = read(nullptr, step);
        done += got;
        if (got < step)
            break;
    }
    return done;
}

bool CDecryptingStream::isEndOfStream() {
    return partEnded_ && source_->isEndOfStream();
}

std::uint64_t CDecryptingStream::estimateLength(std::uint64_t, int* partCount) {
    if (partCount)
        *partCount = -1;
    return kUnknown;
}

bool CDecryptingStream::canSeek() { return source_->canSeek() && payloadSize_ != kUnknown && partIndex_ >= 0; }

std::uint64_t CDecryptingStream::packageHeaderLength(std::uint64_t packageIndex) const {
    const std::uint64_t lastIndex = payloadSize_ == 0 ? 0 : (payloadSize_ - 1) / P_;
    return h_ + (packageIndex == lastIndex ? 8 : 0);
}

void CDecryptingStream::seek(std::uint64_t position) {
    if (!canSeek())
        throw CError(errc::NotSupported, "CDecryptingStream:: Seek is not supported");
    if (static_cast<std::int64_t>(position) < 0 || position > payloadSize_)
        throw CError(errc::InvalidArgument, "CDecryptingStream: invalid seek position.");
    if (position == payloadSize_ && payloadSize_ > 0) {
        seek(position - 1);
        read(nullptr, 1);
        return;
    }
    if (partEnded_) {
        // The reader has moved on to the part's last chunk: open "ENCD" again.
        source_->seek(encdChunkStart_);
        reader_.reset();
        if (!reader_.openChunk() || !reader_.isId("ENCD"))
            invalidEncryption("CDecryptingStream: missing ENCD block");
    }
    const std::uint64_t B = blockSize_;
    const std::uint64_t blocksPerPackage = P_ / B;
    const std::uint64_t span = h_ + t_ + P_;
    const std::uint64_t block = position / B;
    const std::uint64_t package = block / blocksPerPackage;
    const std::uint64_t blockInPackage = block - package * blocksPerPackage;
    if (block == 0) {
        chain_ = CKeyBuffer(partIv_.data(), partIv_.size());
    } else {
        const std::uint64_t before = block - 1;
        const std::uint64_t beforePackage = before / blocksPerPackage;
        const std::uint64_t at = beforePackage * span + packageHeaderLength(beforePackage) +
                                 (before - beforePackage * blocksPerPackage) * B;
        reader_.seek(at);
        reader_.read(chain_.data(), B);
    }
    partEnded_ = false;
    reader_.seek(package * span);
    packageIndex_ = package;
    readPackageHeader();
    packageCrcActive_ = false;
    reader_.seek(package * span + packageHeaderLength(package) + blockInPackage * B);
    packageTaken_ = blockInPackage * B;
    packageCipherLeft_ = encsize::roundUp(packagePlain_, B) - blockInPackage * B;
    plainPosition_ = block * B;
    bufferLength_ = bufferPosition_ = 0;
    read(nullptr, static_cast<std::size_t>(position - plainPosition_));
}

}  // namespace crvarc
