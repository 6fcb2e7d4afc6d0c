// Encrypts each part of an inner multi-part stream into one encrypted part.
#include "backupsyncerlib/archive/CEncryptingStream.h"

#include "backupsyncerlib/archive/CError.h"
#include "backupsyncerlib/archive/CSecureRandomDataGenerator.h"
#include "backupsyncerlib/archive/ChunkFormat.h"
#include "backupsyncerlib/archive/EncryptionSizes.h"

#include <algorithm>
#include <cstring>

#include <zlib.h>

namespace crvarc {

namespace {

enum EncryptingSegment { EncHeader = 0, EncDataHeader, EncPackageHeader, EncCipherText, EncPackageCrc, EncDataTrailer, EncTrailer };

void secureRandomBytes(std::uint8_t* out, std::size_t count) { CSecureRandomDataGenerator().generate(out, count); }

}  // namespace

CEncryptingStream::CEncryptingStream(int version, IMultiPartStream* inner, IBlockCipher* cipher, IHash* hash,
                                     IRandomDataGenerator*, std::uint64_t packageSize)
    : version_(version), inner_(inner), cipher_(cipher), hash_(hash), B_(cipher->getBlockSize()) {
    P_ = encsize::roundUp(packageSize == 0 ? B_ : packageSize, B_);
    plain_.resize(static_cast<std::size_t>(P_));
    cipherText_.resize(static_cast<std::size_t>(P_));
    chain_.resize(static_cast<std::size_t>(B_));
}

CEncryptingStream::~CEncryptingStream() = default;

void CEncryptingStream::addKeyRecord(IBlockCipher* cipher, IKeyDeriver* deriver, const char* password) {
    if (prepared_)
        throw CError(errc::CallOutOfOrder, "CEncryptingStream: Already initialized.");
    KeyRecord record{cipher, {}, deriver, CKeyBuffer(deriver->getSaltSize())};
    secureRandomBytes(record.salt.data(), record.salt.size());
    record.key = cipher->deriveKey(password, *deriver, record.salt.data());
    records_.push_back(std::move(record));
}

std::uint64_t CEncryptingStream::encryptedSize(std::uint64_t n) const { return encsize::encryptedSize(n, P_, B_); }

std::uint64_t CEncryptingStream::largestPlaintext(std::uint64_t m) const {
    return encsize::largestPlaintext(m, P_, B_, O_);
}

void CEncryptingStream::prepare() {
    if (prepared_)
        return;
    if (records_.empty())
        throw CError(errc::CallOutOfOrder, "CEncryptingStream: no key record added.");
    CSecureRandomDataGenerator random;
    dataKey_ = cipher_->generateKey(random);
    const std::size_t keySize = cipher_->getKeySize();
    const std::size_t hashSize = hash_->getHashSize();
    std::vector<std::uint8_t> keyHash(hashSize);
    hash_->hash(dataKey_.data(), dataKey_.size(), keyHash.data());

    std::uint64_t content = stringSize(cipher_->getName()) + 4 + 4 + stringSize(hash_->getName()) + 4;
    if (version_ == 0)
        content += hashSize;
    content += 4;
    for (const auto& r : records_) {
        const std::uint64_t recordBlock = r.cipher->getBlockSize();
        const std::uint64_t wrapped = encsize::roundUp(keySize + (version_ >= 1 ? hashSize : 0), recordBlock);
        content += stringSize(r.cipher->getName()) + 4 + 4 + stringSize(r.deriver->getName()) + 4 + 4 + r.salt.size() +
                   recordBlock + wrapped;
    }
    content += 8 + 4 + 4 + 8 + B_ + (version_ >= 1 ? 4 : 0);
    header_.resize(static_cast<std::size_t>(content + kChunkOverhead));
    std::uint8_t* p = header_.data() + kChunkHeaderSize;
    p += writeString(p, cipher_->getName());
    p += writeU32(p, static_cast<std::uint32_t>(B_));
    p += writeU32(p, static_cast<std::uint32_t>(keySize));
    p += writeString(p, hash_->getName());
    p += writeU32(p, static_cast<std::uint32_t>(hashSize));
    if (version_ == 0) {
        std::memcpy(p, keyHash.data(), hashSize);
        p += hashSize;
    }
    p += writeU32(p, static_cast<std::uint32_t>(records_.size()));
    for (auto& r : records_) {
        const std::size_t recordBlock = r.cipher->getBlockSize();
        const std::size_t wrapped =
            static_cast<std::size_t>(encsize::roundUp(keySize + (version_ >= 1 ? hashSize : 0), recordBlock));
        p += writeString(p, r.cipher->getName());
        p += writeU32(p, static_cast<std::uint32_t>(recordBlock));
        p += writeU32(p, static_cast<std::uint32_t>(r.cipher->getKeySize()));
        p += writeString(p, r.deriver->getName());
        p += writeU32(p, r.deriver->getIterationCount());
        p += writeU32(p, static_cast<std::uint32_t>(r.salt.size()));
        std::memcpy(p, r.salt.data(), r.salt.size());
        p += r.salt.size();
        CKeyBuffer iv(recordBlock);
        secureRandomBytes(iv.data(), iv.size());
        std::memcpy(p, iv.data(), recordBlock);
        p += recordBlock;
        CKeyBuffer clear(wrapped);
        std::memcpy(clear.data(), dataKey_.data(), keySize);
        if (version_ >= 1)
            std::memcpy(clear.data() + keySize, keyHash.data(), hashSize);
        r.cipher->setEncryptKey(r.key);
        r.cipher->encryptCbc(iv.data(), clear.data(), p, wrapped / recordBlock);
        p += wrapped;
    }
    p += writeU64(p, P_);
    p += writeU32(p, 1);
    p += writeU32(p, 4);
    payloadAt_ = static_cast<std::size_t>(p - header_.data());
    p += writeU64(p, kUnknown);
    ivAt_ = static_cast<std::size_t>(p - header_.data());
    p += B_;
    if (version_ >= 1)
        writeU32(p, 0);
    E_ = header_.size();
    O_ = 2 * E_ + 36;
    cipher_->setEncryptKey(dataKey_);
    for (auto& r : records_)
        r.key.wipe();
    prepared_ = true;
}

void CEncryptingStream::frameHeader(const char* id) {
    const std::uint64_t content = E_ - kChunkOverhead;
    writeChunkHeader(header_.data(), id, content);
    const std::uint32_t crc = crc32Update(0, header_.data() + kChunkHeaderSize, static_cast<std::size_t>(content));
    writeChunkTrailer(header_.data() + kChunkHeaderSize + content, id, content, crc);
}

std::uint64_t CEncryptingStream::getMinPartLength() {
    prepare();
    std::uint64_t inner = inner_->getMinPartLength();
    if (inner == kUnknown)
        return kUnknown;
    if (inner == 0)
        inner = 1;
    return encryptedSize(inner) + O_;
}

std::uint64_t CEncryptingStream::getPartLength() {
    const std::uint64_t inner = inner_->getPartLength();
    if (inner == kUnknown)
        return kUnknown;
    return encryptedSize(inner) + O_;
}

std::uint64_t CEncryptingStream::getOuterPartLength(std::uint64_t maxLength) {
    if (maxLength == kUnknown)
        return kUnknown;
    prepare();
    return encryptedSize(largestPlaintext(maxLength)) + O_;
}

void CEncryptingStream::beginPart(std::uint64_t maxLength) {
    prepare();
    if (maxLength != kUnknown) {
        const std::uint64_t minimum = getMinPartLength();
        if (minimum != kUnknown && static_cast<std::int64_t>(maxLength) < static_cast<std::int64_t>(minimum))
            throw CError(errc::InvalidArgument, "CEncryptingStream: max part length is too small.");
    }
    if (partIndex_ >= 0 && !isEndOfPart())
        throw CError(errc::CallOutOfOrder, "CEncryptingStream: end of part not yet reached.");
    if (isEndOfStream())
        throw CError(errc::EndOfStream, "CEncryptingStream: end of stream.");
    maxLength_ = maxLength;
    innerMax_ = maxLength == kUnknown ? kUnknown : largestPlaintext(maxLength);
    inner_->beginPart(innerMax_);
    outerLength_ = getOuterPartLength(maxLength);
    partIndex_ += 1;
    position_ = 0;
    totalAtPartStart_ = totalPosition_;
    contentCrc_ = 0;
    lookaheadValid_ = false;
    noMorePackages_ = false;
    secureRandomBytes(header_.data() + ivAt_, static_cast<std::size_t>(B_));
    const std::uint64_t innerLength = inner_->getPartLength();
    writeU64(header_.data() + payloadAt_, innerLength);
    writeChunkHeader(encdHeader_, "ENCD", innerLength == kUnknown ? kUnknown : encryptedSize(innerLength));
    frameHeader("ENCH");
    std::memcpy(chain_.data(), header_.data() + ivAt_, static_cast<std::size_t>(B_));
    segment_ = EncHeader;
    segments_[EncHeader].length = segments_[EncHeader].remaining = E_;
}

bool CEncryptingStream::isEndOfPart() {
    return partIndex_ >= 0 && segment_ >= EncTrailer && segments_[EncTrailer].remaining == 0 && inner_->isEndOfPart();
}

bool CEncryptingStream::isEndOfStream() { return isEndOfPart() && inner_->isEndOfStream(); }

std::uint64_t CEncryptingStream::estimateLength(std::uint64_t maxPartLength, int* partCount) {
    if (partCount)
        *partCount = -1;
    const std::uint64_t minimum = getMinPartLength();
    if (minimum != kUnknown && static_cast<std::int64_t>(maxPartLength) < static_cast<std::int64_t>(minimum))
        throw CError(errc::InvalidArgument, "CEncryptingStream: max part size is too small.");
    if (partIndex_ < 0)
        return kUnknown;
    int innerCount = -1;
    const std::uint64_t innerTotal = inner_->estimateLength(innerMax_, &innerCount);
    const std::uint64_t innerPart = inner_->getPartLength();
    if (innerTotal == kUnknown || innerPart == kUnknown)
        return kUnknown;
    // Only the current part can be sized exactly: the inner stream tells no lengths of later parts.
    if (innerCount != inner_->getPartIndex() + 1)
        return kUnknown;
    if (partCount)
        *partCount = innerCount;
    return totalAtPartStart_ + encryptedSize(innerPart) + O_;
}

void CEncryptingStream::seek(std::uint64_t) {
    throw CError(errc::NotSupported, "CEncryptingStream:: Seek is not supported");
}

std::uint64_t CEncryptingStream::skip(std::uint64_t count) {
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

const std::uint8_t* CEncryptingStream::segmentData(int segment) const {
    switch (segment) {
    case EncHeader:
    case EncTrailer: return header_.data();
    case EncDataHeader: return encdHeader_;
    case EncPackageHeader: return packageHeader_;
    case EncCipherText: return cipherText_.data();
    case EncPackageCrc: return packageCrc_;
    case EncDataTrailer: return encdTrailer_;
    default: return nullptr;
    }
}

std::size_t CEncryptingStream::read(void* buffer, std::size_t count) {
    if (partIndex_ < 0)
        throw CError(errc::CallOutOfOrder, "CEncryptingStream: part not begun.");
    auto* out = static_cast<std::uint8_t*>(buffer);
    std::size_t done = 0;
    while (done < count && segment_ <= EncTrailer) {
        Segment& seg = segments_[segment_];
        if (seg.remaining > 0) {
            const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(seg.remaining, count - done));
            if (out)
                std::memcpy(out + done, segmentData(segment_) + (seg.length - seg.remaining), n);
            seg.remaining -= n;
            done += n;
            position_ += n;
            totalPosition_ += n;
            continue;
        }
        leaveSegment();
    }
    return done;
}

void CEncryptingStream::enterSegment(int segment) {
    segment_ = segment;
    Segment& seg = segments_[segment];
    switch (segment) {
    case EncDataHeader: seg.length = 16; break;
    case EncPackageHeader: seg.length = packageHeaderLength_; break;
    case EncCipherText: seg.length = cipherLength_; break;
    case EncPackageCrc: seg.length = 4; break;
    case EncDataTrailer:
        writeChunkTrailer(encdTrailer_, "ENCD", position_ - encdContentStart_, contentCrc_);
        seg.length = 20;
        break;
    case EncTrailer:
        writeU64(header_.data() + payloadAt_, inner_->getPartPosition());
        frameHeader("ENCT");
        seg.length = E_;
        break;
    default: break;
    }
    seg.remaining = seg.length;
}

void CEncryptingStream::leaveSegment() {
    switch (segment_) {
    case EncHeader: enterSegment(EncDataHeader); break;
    case EncDataHeader:
        encdContentStart_ = position_;
        enterSegment(buildPackage() ? EncPackageHeader : EncDataTrailer);
        break;
    case EncPackageHeader: enterSegment(EncCipherText); break;
    case EncCipherText: enterSegment(EncPackageCrc); break;
    case EncPackageCrc: enterSegment(buildPackage() ? EncPackageHeader : EncDataTrailer); break;
    case EncDataTrailer: enterSegment(EncTrailer); break;
    case EncTrailer: segment_ = EncTrailer + 1; break;
    default: break;
    }
}

std::size_t CEncryptingStream::readInner(std::uint8_t* dst, std::size_t count) {
    std::size_t done = 0;
    while (done < count) {
        const std::size_t got = inner_->read(dst + done, count - done);
        if (got == 0)
            break;
        done += got;
    }
    return done;
}

bool CEncryptingStream::buildPackage() {
    if (noMorePackages_)
        return false;
    std::size_t plain = 0;
    if (lookaheadValid_) {
        plain_.data()[0] = lookahead_;
        lookaheadValid_ = false;
        plain = 1;
    }
    plain += readInner(plain_.data() + plain, static_cast<std::size_t>(P_) - plain);
    bool full = false;
    if (plain == P_) {
        std::uint8_t next = 0;
        if (readInner(&next, 1) == 1) {
            lookahead_ = next;
            lookaheadValid_ = true;
            full = true;
        }
    }
    const std::size_t padded = static_cast<std::size_t>(encsize::roundUp(plain, B_));
    if (padded > plain)
        secureRandomBytes(plain_.data() + plain, padded - plain);
    cipher_->encryptCbc(chain_.data(), plain_.data(), cipherText_.data(), padded / B_);
    cipherLength_ = padded;
    if (full) {
        packageHeader_[0] = 0;
        packageHeaderLength_ = 1;
    } else {
        packageHeader_[0] = static_cast<std::uint8_t>(1 | (inner_->isEndOfStream() ? 0 : 2));
        writeU64(packageHeader_ + 1, plain);
        packageHeaderLength_ = 9;
        noMorePackages_ = true;
    }
    std::uint32_t crc = crc32Update(0, packageHeader_, packageHeaderLength_);
    crc = crc32Update(crc, cipherText_.data(), padded);
    writeU32(packageCrc_, crc);
    contentCrc_ = static_cast<std::uint32_t>(crc32_combine(contentCrc_, crc, static_cast<z_off_t>(packageHeaderLength_ + padded)));
    contentCrc_ = crc32Update(contentCrc_, packageCrc_, 4);
    return true;
}

}  // namespace crvarc
