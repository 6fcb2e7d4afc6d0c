// The archive writer: turns the items of an item cursor into the parts of an archive.
#include "backupsyncerlib/archive/CArchivingStream.h"

#include "backupsyncerlib/archive/ArchiveFormat.h"
#include "backupsyncerlib/archive/CError.h"
#include "backupsyncerlib/archive/CSecureRandomDataGenerator.h"
#include "backupsyncerlib/archive/ChunkFormat.h"
#include "backupsyncerlib/archive/ItemProperties.h"
#include "backupsyncerlib/archive/PackageSizes.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace crvarc {

namespace {

enum WriterSegment {
    SegHeader = 0, SegChunkHeader, SegIndexPrefix, SegPackageStep, SegStartCode, SegPackageHeader,
    SegPayload, SegPackageCrc, SegEndCode, SegIndexSuffix, SegChunkTrailer, SegPartTrailer
};
enum ChunkKind { KindData = 0, KindPartIndex = 1, KindGlobalIndex = 2 };
const char* const kWriterChunkIds[3] = {"ARCD", "ARCI", "ARGI"};
constexpr std::int64_t kWriterMinItemData = 14;  // packagedSize(Q, 1)

std::int64_t signedOf(std::uint64_t v) { return static_cast<std::int64_t>(v); }

}  // namespace

CArchivingStream::CArchivingStream(int version, IArchiveItemCursor* cursor, ICompressor* dataCompressor,
                                   ICompressor* indexCompressor, std::uint64_t restartLimit,
                                   std::uint64_t chunkPackageSize, std::uint64_t itemPackageSize,
                                   std::uint64_t flushInterval)
    : version_(version), cursor_(cursor), dataCompressor_(dataCompressor), indexCompressor_(indexCompressor),
      restartLimit_(restartLimit), P_(chunkPackageSize), Q_(itemPackageSize), F_(flushInterval),
      committed_(chunkPackageSize, itemPackageSize), working_(chunkPackageSize, itemPackageSize),
      active_(&committed_) {
    if (P_ == 0 || Q_ == 0)
        throw CError(errc::InvalidArgument, "CArchivingStream: invalid package size.");
    // Two archives must never share an identifier, so it comes from the system's secure source.
    CSecureRandomDataGenerator random;
    do {
        random.generate(&archiveId_, sizeof archiveId_);
    } while (archiveId_ == 0);
}

CArchivingStream::~CArchivingStream() {
    if (dryRun_) {
        try {
            endDryRun();
        } catch (...) {
        }
    }
    releaseItemStream();
    if (committed_.partBookmark)
        cursor_->releaseBookmark(committed_.partBookmark);
}

// ---- header ----

void CArchivingStream::prepareHeader() {
    if (headerPrepared_)
        return;
    const std::string dataName = dataCompressor_->getName();
    const std::string indexName = indexCompressor_->getName();
    const std::uint64_t content = stringSize(dataName) + stringSize(indexName) + 8 + 4 + 4 + 8 + 4 + 4 + 8 + 4 + 4 + 4 +
                                  (version_ >= 1 ? 4 : 0);
    auto& h = committed_.header;
    h.assign(kChunkOverhead + content, 0);
    std::uint8_t* p = h.data() + kChunkHeaderSize;
    p += writeString(p, dataName);
    p += writeString(p, indexName);
    p += writeU64(p, archiveId_);
    partIndexAt_ = static_cast<std::size_t>(p - h.data());
    p += writeU32(p, 0);
    partCountAt_ = static_cast<std::size_t>(p - h.data());
    p += writeU32(p, 0);
    p += writeU64(p, P_);
    p += writeU32(p, 1);
    p += writeU32(p, 4);
    p += writeU64(p, Q_);
    p += writeU32(p, 1);
    p += writeU32(p, 4);
    indexStartAt_ = static_cast<std::size_t>(p - h.data());
    p += writeU32(p, 0);
    if (version_ >= 1)
        p += writeU32(p, 0);  // an empty properties block
    H_ = h.size();
    committed_.advance = true;
    for (int i = 0; i < 12; ++i)
        committed_.segments[i].remaining = committed_.segments[i].length = 1;
    headerPrepared_ = true;
}

void CArchivingStream::writeHeaderValues(PartState& s, const char* id) {
    auto& h = s.header;
    writeU32(h.data() + partIndexAt_, static_cast<std::uint32_t>(s.partIndex));
    writeU32(h.data() + partCountAt_, s.partCount);
    writeU32(h.data() + indexStartAt_, s.indexStartPart);
    const std::uint64_t content = H_ - kChunkOverhead;
    writeChunkHeader(h.data(), id, content);
    const std::uint32_t crc = crc32Update(0, h.data() + kChunkHeaderSize, static_cast<std::size_t>(content));
    writeChunkTrailer(h.data() + kChunkHeaderSize + content, id, content, crc);
}

// ---- parts ----

std::uint64_t CArchivingStream::getMinPartLength() {
    prepareHeader();
    std::uint64_t pathBytes = 0, propertyCount = 0, propertyBytes = 0;
    if (!cursor_->getMaxRecordSizes(pathBytes, propertyCount, propertyBytes))
        return kUnknown;
    // Room for the mark of a file that changed while it was read, which the global index may add.
    const std::uint64_t changedMark = 12 + 16;
    const std::uint64_t g = pathBytes + kItemRecordFixedSize + 4 + 12 * propertyCount + propertyBytes + changedMark;
    const std::uint64_t dataSide =
        packagedSize(P_, bd(kWriterMinItemData + (g + 36) + 36)) + packagedSize(P_, bi(g)) + 88;
    return 2 * H_ + std::max(dataSide + emptyIndexPiece(), packagedSize(P_, bi(g + 36)) + 52);
}

void CArchivingStream::beginPart(std::uint64_t maxLength) {
    prepareHeader();
    PartState& s = *active_;
    if (maxLength != kUnknown) {
        const std::uint64_t minimum = getMinPartLength();
        if (signedOf(maxLength) < signedOf(minimum))
            throw CError(errc::InvalidArgument, "CArchivingStream: max part length is too small.");
    }
    if (s.partIndex >= 0 && !isEndOfPart())
        throw CError(errc::CallOutOfOrder, "CArchivingStream: end of part not yet reached.");
    if (isEndOfStream())
        throw CError(errc::EndOfStream, "CArchivingStream: end of stream.");
    s.maxLength = maxLength;
    s.partIndex += 1;
    s.position = 0;
    if (s.chunkKind != KindGlobalIndex)
        s.chunkKind = KindData;
    s.contentCrc = 0;
    s.lookaheadValid = false;
    s.B = kUnknown;
    s.itemSubState = 0;
    s.A = 0;
    for (auto& seg : s.segments)
        seg.remaining = seg.length;
    s.segments[SegPayload].remaining = 0;
    s.segment = SegHeader;
    s.segments[SegHeader].length = s.segments[SegHeader].remaining = H_;
    s.totalAtPartStart = s.totalPosition;
    releasePartBookmark(s);
    s.partFirstItem = -1;
    s.itemsBegun = 0;
    if (s.partHighestItem.size() <= static_cast<std::size_t>(s.partIndex))
        s.partHighestItem.resize(static_cast<std::size_t>(s.partIndex) + 1, -1);
    writeHeaderValues(s, "ARCH");
}

bool CArchivingStream::isEndOfPart() {
    const PartState& s = *active_;
    if (s.partIndex < 0)
        return false;
    return s.segment > SegPartTrailer || (s.segment == SegPartTrailer && s.segments[SegPartTrailer].remaining == 0);
}

bool CArchivingStream::isEndOfStream() {
    const PartState& s = *active_;
    return isEndOfPart() && s.allItemsDone && s.pieceCount >= 0 && s.pieceCount == s.pieceIndex + 1;
}

void CArchivingStream::seek(std::uint64_t) {
    throw CError(errc::NotSupported, "CArchivingStream:: Seek is not supported");
}

std::uint64_t CArchivingStream::skip(std::uint64_t count) {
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

// ---- delivering the segments ----

const std::uint8_t* CArchivingStream::segmentData(int segment) const {
    const PartState& s = *active_;
    switch (segment) {
    case SegHeader:
    case SegPartTrailer: return s.header.data();
    case SegChunkHeader: return s.chunkHeader;
    case SegIndexPrefix: return s.indexPrefix;
    case SegStartCode: return kStartCode;
    case SegPackageHeader: return s.packageHeader;
    case SegPayload: return s.package.data();
    case SegPackageCrc: return s.packageCrc;
    case SegEndCode: return kEndCode;
    case SegIndexSuffix: return s.indexSuffix;
    case SegChunkTrailer: return s.chunkTrailer;
    default: return nullptr;
    }
}

std::size_t CArchivingStream::read(void* buffer, std::size_t count) {
    PartState* s = active_;
    if (s->partIndex < 0)
        throw CError(errc::CallOutOfOrder, "CArchivingStream: part not begun.");
    auto* out = static_cast<std::uint8_t*>(buffer);
    std::size_t done = 0;
    while (done < count && s->segment <= SegPartTrailer) {
        Segment& seg = s->segments[s->segment];
        if (seg.remaining > 0) {
            const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(seg.remaining, count - done));
            if (out && !dryRun_)
                std::memcpy(out + done, segmentData(s->segment) + (seg.length - seg.remaining), n);
            seg.remaining -= n;
            done += n;
            s->position += n;
            s->totalPosition += n;
            continue;
        }
        leaveSegment();
    }
    return done;
}

void CArchivingStream::enterSegment(int segment) {
    PartState& s = *active_;
    s.segment = segment;
    Segment& seg = s.segments[segment];
    switch (segment) {
    case SegChunkHeader:
        writeChunkHeader(s.chunkHeader, kWriterChunkIds[s.chunkKind], kUnknown);
        seg.length = 16;
        break;
    case SegIndexPrefix:
    case SegIndexSuffix:
        if (s.chunkKind != KindGlobalIndex) {
            seg.length = 0;
            break;
        }
        if (segment == SegIndexSuffix && !hasNextItem())
            s.pieceCount = s.pieceIndex + 1;
        {
            std::uint8_t* bytes = segment == SegIndexPrefix ? s.indexPrefix : s.indexSuffix;
            writeU32(bytes, static_cast<std::uint32_t>(s.pieceIndex));
            writeU32(bytes + 4, static_cast<std::uint32_t>(s.pieceCount));
            if (!dryRun_)
                s.contentCrc = crc32Update(s.contentCrc, bytes, 8);
        }
        seg.length = 8;
        break;
    case SegPackageStep: seg.length = 0; break;
    case SegStartCode: seg.length = 8; break;
    case SegEndCode:
        if (!dryRun_)
            s.contentCrc = crc32Update(s.contentCrc, kEndCode, 8);
        seg.length = 8;
        break;
    case SegPackageHeader: seg.length = s.packageHeaderLength; break;
    case SegPayload: seg.length = s.packageFill; break;
    case SegPackageCrc: seg.length = 4; break;
    case SegChunkTrailer:
        if (s.itemsBegun == 0 || (s.advance && !hasNextItem()))
            s.allItemsDone = true;
        if (!dryRun_)
            writeChunkTrailer(s.chunkTrailer, kWriterChunkIds[s.chunkKind], s.position - s.B, s.contentCrc);
        seg.length = 20;
        break;
    case SegPartTrailer:
        if (s.pieceCount >= 0 && s.pieceCount == s.pieceIndex + 1) {
            s.partCount = static_cast<std::uint32_t>(s.partIndex + 1);
            releasePartBookmark(s);
        }
        if (!dryRun_)
            writeHeaderValues(s, "ARCT");
        seg.length = H_;
        break;
    default: break;
    }
    seg.remaining = seg.length;
}

void CArchivingStream::leaveSegment() {
    PartState& s = *active_;
    switch (s.segment) {
    case SegHeader: enterSegment(SegChunkHeader); break;
    case SegChunkHeader:
        s.B = s.position;
        s.contentCrc = 0;
        s.compressor = s.chunkKind == KindData ? dataCompressor_ : indexCompressor_;
        s.streamEnded = true;
        s.finishRequested = s.noMoreInput = s.inputExhausted = false;
        s.earlierCompressed = 0;
        s.lookaheadValid = false;
        if (s.chunkKind == KindPartIndex) {
            if (s.partBookmark) {
                cursor_->gotoBookmark(s.partBookmark);
                s.itemIndex = s.partFirstItem - 1;
                s.pending = true;
            } else {
                s.itemIndex = -1;
                s.pending = false;
            }
        } else if (s.chunkKind == KindGlobalIndex) {
            if (s.indexStartPart == kUnknown32) {
                s.indexStartPart = static_cast<std::uint32_t>(s.partIndex);
                cursor_->rewind();
                s.itemIndex = -1;
                s.pending = false;
            }
            s.pieceIndex += 1;
        }
        enterSegment(SegIndexPrefix);
        break;
    case SegIndexPrefix: enterSegment(SegPackageStep); break;
    case SegPackageStep: packageStep(); break;
    case SegStartCode: enterSegment(SegPackageHeader); break;
    case SegPackageHeader: enterSegment(SegPayload); break;
    case SegPayload: enterSegment(SegPackageCrc); break;
    case SegPackageCrc: enterSegment(SegPackageStep); break;
    case SegEndCode: enterSegment(SegIndexSuffix); break;
    case SegIndexSuffix: enterSegment(SegChunkTrailer); break;
    case SegChunkTrailer:
        if (s.chunkKind == KindData) {
            s.chunkKind = KindPartIndex;
            enterSegment(SegChunkHeader);
        } else if (s.chunkKind == KindPartIndex && s.allItemsDone) {
            s.chunkKind = KindGlobalIndex;
            enterSegment(SegChunkHeader);
        } else {
            enterSegment(SegPartTrailer);
        }
        break;
    case SegPartTrailer: s.segment = SegPartTrailer + 1; break;
    default: break;
    }
}

void CArchivingStream::packageStep() {
    PartState& s = *active_;
    if (s.streamEnded) {
        s.earlierCompressed += s.Z;
        if (!dryRun_)
            s.compressor->begin();
        s.S = s.position - s.B;
        s.U = s.Z = s.Uf = s.Zf = 0;
        s.simulatedLeft = 0;
        s.finishRequested = s.streamEnded = false;
        s.noMoreInput = s.inputExhausted = false;
        s.newStream = true;
        // The start code precedes the package in the chunk's content.
        if (s.chunkKind == KindData && !dryRun_)
            s.contentCrc = crc32Update(s.contentCrc, kStartCode, 8);
    }
    if (buildChunkPackage()) {
        enterSegment(s.newStream && s.chunkKind == KindData ? SegStartCode : SegPackageHeader);
        s.newStream = false;
    } else {
        enterSegment(s.chunkKind == KindData ? SegEndCode : SegIndexSuffix);
    }
}

bool CArchivingStream::buildChunkPackage() {
    PartState& s = *active_;
    if (s.inputExhausted || s.streamEnded)
        return false;
    std::uint64_t fill = 0;
    if (s.lookaheadValid) {
        s.package[0] = s.lookahead;
        s.lookaheadValid = false;
        fill = 1;
    }
    while (fill < P_) {
        const std::size_t got = pullCompressed(s.package.data() + fill, static_cast<std::size_t>(P_ - fill));
        if (got == 0)
            break;
        fill += got;
    }
    bool full = false;
    if (fill == P_) {
        std::uint8_t next = 0;
        if (pullCompressed(&next, 1) == 1) {
            s.lookahead = next;
            s.lookaheadValid = true;
            full = true;
        }
    }
    s.packageFill = fill;
    if (full) {
        s.packageHeader[0] = 0;
        s.packageHeaderLength = 1;
    } else {
        bool continues = false;
        if (s.inputExhausted) {
            if (s.chunkKind == KindData)
                continues = !s.advance || hasNextItem();
            else if (s.chunkKind == KindGlobalIndex)
                continues = hasNextItem();
        }
        if (version_ == 0)
            continues = !continues;
        s.packageHeader[0] = static_cast<std::uint8_t>(1 | (continues ? 2 : 0));
        writeU64(s.packageHeader + 1, fill);
        s.packageHeaderLength = 9;
    }
    if (!dryRun_) {
        std::uint32_t crc = crc32Update(0, s.packageHeader, s.packageHeaderLength);
        crc = crc32Update(crc, s.package.data(), static_cast<std::size_t>(fill));
        writeU32(s.packageCrc, crc);
        s.contentCrc = static_cast<std::uint32_t>(
            crc32_combine(s.contentCrc, crc, static_cast<z_off_t>(s.packageHeaderLength + fill)));
        s.contentCrc = crc32Update(s.contentCrc, s.packageCrc, 4);
    }
    return true;
}

// ---- compressed bytes and what is fed to the compressor ----

std::size_t CArchivingStream::pullCompressed(std::uint8_t* dst, std::size_t wanted) {
    PartState& s = *active_;
    std::size_t got = 0;
    while (got < wanted) {
        std::size_t n = 0;
        if (dryRun_) {
            n = static_cast<std::size_t>(std::min<std::uint64_t>(wanted - got, s.simulatedLeft));
            s.simulatedLeft -= n;
        } else {
            n = s.compressor->readOutput(dst + got, wanted - got);
        }
        s.Z += n;
        got += n;
        if (n > 0)
            continue;
        if (s.finishRequested) {
            if (s.noMoreInput)
                s.inputExhausted = true;
            else
                s.streamEnded = true;
            return got;
        }
        if (s.Zf == kUnknown) {
            s.Zf = s.Z;
            if (s.chunkKind == KindData && s.itemSubState == 2)
                s.allowance = computeAllowance(false);
        }
        if (s.streamEnded)
            return got;
        bool fed = false;
        if (s.chunkKind == KindData) {
            if (restartLimit_ != kUnknown && s.itemSubState == 0 && s.U >= restartLimit_) {
                if (!dryRun_)
                    s.compressor->finish();
                s.finishRequested = true;
                s.noMoreInput = false;
                continue;
            }
            fed = feedItemPiece();
        } else {
            fed = feedIndexRecord();
        }
        if (!fed) {
            s.noMoreInput = true;
            if (!dryRun_)
                s.compressor->finish();
            s.finishRequested = true;
            continue;
        }
        const bool flushable = (s.chunkKind == KindData && (s.itemSubState == 0 || s.itemSubState == 2)) ||
                               s.chunkKind == KindGlobalIndex;
        if (flushable && s.U - s.Uf >= F_) {
            if (!dryRun_)
                s.compressor->flush();
            s.Uf = s.U;
            s.Zf = kUnknown;
        }
    }
    return got;
}

void CArchivingStream::feed(const std::uint8_t* data, std::size_t count) {
    PartState& s = *active_;
    s.U += count;
    if (dryRun_)
        s.simulatedLeft = s.compressor->getExactCompressedSize(s.U) - s.Z;
    else
        s.compressor->setInput(data, count);
}

bool CArchivingStream::feedItemPiece() {
    PartState& s = *active_;
    switch (s.itemSubState) {
    case 0: {
        if (!s.advance) {
            if (s.itemsBegun != 0)
                return false;
            s.valid = true;
        } else if (!advanceItem(false, true)) {
            return false;
        }
        s.itemsBegun += 1;
        s.partHighestItem[static_cast<std::size_t>(s.partIndex)] = s.itemIndex;
        if (s.partFirstItem < 0)
            s.partFirstItem = s.itemIndex;
        Location& loc = s.locations[static_cast<std::size_t>(s.itemIndex)];
        if (loc.firstPart < 0) {
            loc.firstPart = s.partIndex;
            loc.firstStreamOffset = s.S;
            loc.firstInStreamOffset = s.U;
        }
        loc.streamOffset = s.S;
        loc.inStreamOffset = s.U;
        loc.dataOffset = s.bytesWritten;
        if (!s.partBookmark)
            s.partBookmark = cursor_->createBookmark();
        buildRecord(s.itemIndex, false);
        feed(s.record.data(), s.record.size());
        s.A += s.record.size();
        s.dataComplete = false;
        s.itemSubState = 1;
        return true;
    }
    case 1: {
        s.builder.reset();
        // The record buffer is free again: the compressor takes input only when it has used the last.
        s.record.resize(kChunkHeaderSize);
        writeChunkHeader(s.record.data(), "ARId", kUnknown);
        feed(s.record.data(), s.record.size());
        s.itemDataCrc = 0;
        s.itemSubState = 2;
        s.allowance = computeAllowance(true);
        return true;
    }
    case 2: {
        std::uint8_t* space = nullptr;
        std::uint64_t room = 0;
        s.builder.getFreeSpace(space, room);
        int lastKind = CPackageBuilder::NotLast;
        if (s.allowance == 0) {
            // Estimates only grow tighter, but a piece must still end in a flagged package.
            lastKind = CPackageBuilder::EndOfPiece;
            room = 0;
        } else if (s.allowance != kUnknown && s.allowance <= room) {
            room = s.allowance;
            lastKind = CPackageBuilder::EndOfPiece;
        }
        std::uint64_t got = 0;
        bool complete = false;
        if (room > 0 || s.itemSize == 0 || s.itemSize == s.bytesWritten)
            readItemData(space, room, got, complete);
        s.bytesWritten += got;
        s.itemDataTotal += got;
        if (s.allowance != kUnknown)
            s.allowance -= std::min(s.allowance, got);
        if (complete) {
            s.dataComplete = true;
            lastKind = CPackageBuilder::EndOfItem;
        }
        if (s.builder.add(got, lastKind, dryRun_)) {
            if (!dryRun_)
                s.itemDataCrc = crc32Update(s.itemDataCrc, s.builder.getPackageData(), s.builder.getPackageLength());
            feed(s.builder.getPackageData(), s.builder.getPackageLength());
            if (lastKind != CPackageBuilder::NotLast)
                s.itemSubState = 3;
        } else if (got == 0) {
            return false;
        }
        return true;
    }
    case 3: {
        const Location& loc = s.locations[static_cast<std::size_t>(s.itemIndex)];
        std::uint8_t trailer[20];
        writeChunkTrailer(trailer, "ARId", s.bytesWritten - loc.dataOffset, s.itemDataCrc);
        s.record.assign(trailer, trailer + 20);
        feed(s.record.data(), s.record.size());
        s.itemSubState = 0;
        s.advance = s.dataComplete;
        return true;
    }
    default: return false;
    }
}

void CArchivingStream::readItemData(std::uint8_t* dst, std::uint64_t wanted, std::uint64_t& got, bool& complete) {
    PartState& s = *active_;
    const bool sizeKnown = s.itemSize != kUnknown;
    const std::uint64_t left = sizeKnown ? s.itemSize - s.bytesWritten : wanted;
    const std::uint64_t n = std::min(wanted, left);
    if (dryRun_ || !itemStream_) {
        got = n;
        complete = sizeKnown && s.bytesWritten + got == s.itemSize;
        if (!sizeKnown && !dryRun_)
            complete = true;
        return;
    }
    got = itemStream_->read(dst, static_cast<std::size_t>(n));
    Location& loc = s.locations[static_cast<std::size_t>(s.itemIndex)];
    if (!sizeKnown) {
        complete = got < n || itemStream_->isAtEnd();
        return;
    }
    if (got < n) {
        // The file shrank while it was read.
        const std::uint64_t stored = s.bytesWritten + got;
        if (dryRunPossible()) {
            // Part lengths were predicted from the announced size: keep it, with zeros.
            std::memset(dst + got, 0, static_cast<std::size_t>(n - got));
            got = n;
        }
        complete = got == n ? s.bytesWritten + got == s.itemSize : true;
        if (!loc.changeNoted) {
            loc.changeNoted = true;
            loc.changed = !dryRunPossible();
            loc.storedSize = dryRunPossible() ? s.itemSize : stored;
            loc.lengthAtEnd = stored;
            changed_.push_back({cursor_->getPath(), s.itemSize, loc.storedSize, stored});
        }
        return;
    }
    complete = s.bytesWritten + got == s.itemSize;
    if (complete && !loc.changeNoted) {
        const std::uint64_t length = itemStream_->getLength();
        if (length != kUnknown && length != s.itemSize) {
            // The file grew: its data are cut at the announced size.
            loc.changeNoted = true;
            loc.changed = !dryRunPossible();
            loc.storedSize = s.itemSize;
            loc.lengthAtEnd = length;
            changed_.push_back({cursor_->getPath(), s.itemSize, s.itemSize, length});
        }
    }
}

bool CArchivingStream::feedIndexRecord() {
    PartState& s = *active_;
    if (!advanceItem(s.chunkKind == KindPartIndex, false))
        return false;
    buildRecord(s.itemIndex, s.chunkKind == KindGlobalIndex);
    feed(s.record.data(), s.record.size());
    return true;
}

bool CArchivingStream::advanceItem(bool forIndex, bool openData) {
    PartState& s = *active_;
    if (forIndex && s.itemIndex == s.partHighestItem[static_cast<std::size_t>(s.partIndex)]) {
        s.valid = false;
        return false;
    }
    bool moved = false;
    if (!s.pending) {
        if (!cursor_->next()) {
            s.valid = false;
            return false;
        }
        moved = true;
    }
    const std::int64_t candidate = s.itemIndex + 1;
    if (s.locations.size() <= static_cast<std::size_t>(candidate))
        s.locations.resize(static_cast<std::size_t>(candidate) + 1);
    if (!fits(recordContentSize(candidate))) {
        s.valid = false;
        if (moved)
            s.pending = true;
        return false;
    }
    s.itemIndex = candidate;
    s.pending = false;
    s.valid = true;
    if (openData && !dryRun_)
        releaseItemStream();
    s.itemSize = cursor_->getSize();
    if (openData) {
        s.bytesWritten = 0;
        if (!dryRun_ && s.itemSize != 0) {
            itemStream_ = cursor_->createStream();
            if (!itemStream_)
                throw CError(errc::CannotOpen, "CArchivingStream: item data cannot be opened.");
        }
    }
    return true;
}

bool CArchivingStream::hasNextItem() {
    PartState& s = *active_;
    if (s.pending)
        return true;
    s.valid = false;
    if (cursor_->next()) {
        s.pending = true;
        return true;
    }
    return false;
}

std::uint64_t CArchivingStream::recordContentSize(std::int64_t itemIndex) const {
    const PartState& s = *active_;
    std::uint64_t size = kItemRecordFixedSize + std::strlen(cursor_->getPath()) +
                         cursor_->getProperties().serializedSize();
    if (s.chunkKind == KindGlobalIndex && itemIndex >= 0 &&
        static_cast<std::size_t>(itemIndex) < s.locations.size() && s.locations[static_cast<std::size_t>(itemIndex)].changed)
        size += 12 + 16;
    return size;
}

void CArchivingStream::buildRecord(std::int64_t itemIndex, bool globalIndex) {
    PartState& s = *active_;
    const Location& loc = s.locations[static_cast<std::size_t>(itemIndex)];
    const std::string_view path = cursor_->getPath();
    std::uint64_t size = cursor_->getSize();
    CPropertyList changedProperties;
    const CPropertyList* properties = &cursor_->getProperties();
    if (globalIndex && loc.changed) {
        size = loc.storedSize;
        changedProperties.assign(*properties);
        const auto mark = encodeChangedDuringBackup({cursor_->getSize(), loc.lengthAtEnd});
        changedProperties.add(kChangedPropertyKey, mark.data(), mark.size());
        properties = &changedProperties;
    }
    const std::uint64_t content = kItemRecordFixedSize + path.size() + properties->serializedSize();
    s.record.resize(static_cast<std::size_t>(content + kChunkOverhead));
    std::uint8_t* base = s.record.data();
    std::uint8_t* p = base + writeChunkHeader(base, "ARIT", content);
    p += writeU32(p, cursor_->getKind());
    p += writeString(p, path);
    p += writeU64(p, cursor_->getCreationTime());
    p += writeU64(p, cursor_->getLastWriteTime());
    p += writeU64(p, cursor_->getLastAccessTime());
    p += writeU32(p, static_cast<std::uint32_t>(loc.firstPart));
    if (globalIndex) {
        p += writeU64(p, loc.firstStreamOffset);
        p += writeU64(p, loc.firstInStreamOffset);
        p += writeU64(p, 0);
    } else {
        p += writeU64(p, loc.streamOffset);
        p += writeU64(p, loc.inStreamOffset);
        p += writeU64(p, loc.dataOffset);
    }
    p += writeU64(p, kUnknown);
    p += writeU64(p, size);
    p += properties->write(p);
    const std::uint32_t crc = crc32Update(0, base + kChunkHeaderSize, static_cast<std::size_t>(content));
    writeChunkTrailer(p, "ARIT", content, crc);
}

// ---- space accounting ----

bool CArchivingStream::fits(std::uint64_t g) {
    const PartState& s = *active_;
    if (s.maxLength == kUnknown || s.chunkKind == KindPartIndex)
        return true;
    const std::uint64_t L = s.maxLength;
    std::uint64_t need = 0;
    if (s.chunkKind == KindGlobalIndex) {
        // The record as a chunk, then the piece's suffix and the chunk's trailer.
        need = packagedSize(P_, bi(s.U - s.Uf + g + 36) + s.Zf) + H_ + s.S + s.B + 28;
    } else {
        // The record and the smallest item data, the part's index with this record, and room for an
        // empty piece of the global index, which follows in the part that completes the items.
        need = packagedSize(P_, bd(s.U - s.Uf + (g + 36) + kWriterMinItemData + 36) + s.Zf) +
               packagedSize(P_, bi(g + 36 + s.A)) + H_ + s.S + s.B + 72 + emptyIndexPiece();
    }
    return need <= L;
}

std::uint64_t CArchivingStream::emptyIndexPiece() const { return 36 + 16 + packagedSize(P_, bi(0)); }

std::uint64_t CArchivingStream::computeAllowance(bool atLeastOne) {
    const PartState& s = *active_;
    if (s.maxLength == kUnknown)
        return kUnknown;
    std::uint64_t allowance = 0;
    const std::int64_t I = signedOf(packagedSize(P_, bi(s.A)) + 36);
    // Besides the packages: the stream's start code, the chunk's end code and its trailer.
    const std::int64_t budget = signedOf(s.maxLength) - signedOf(H_) - signedOf(s.S) - signedOf(s.B) - I - 36 -
                                signedOf(emptyIndexPiece());
    if (budget > 0) {
        const std::int64_t c = signedOf(payloadFit(P_, static_cast<std::uint64_t>(budget))) - signedOf(s.Zf) -
                               signedOf(bd(s.U - s.Uf));
        if (c > 0) {
            const std::int64_t v = signedOf(dataCompressor_->getMaxInputSize(static_cast<std::uint64_t>(c))) - 20;
            // The package being filled is not fed yet, but its bytes are already counted as written.
            const std::uint64_t pending = s.builder.getPendingPayload();
            if (v > 0) {
                const std::uint64_t fit = payloadFit(Q_, static_cast<std::uint64_t>(v));
                allowance = fit > pending ? fit - pending : 0;
            }
        }
    }
    if (atLeastOne && allowance == 0)
        allowance = 1;
    return allowance;
}

// ---- item streams, bookmarks, dry runs ----

void CArchivingStream::releaseItemStream() {
    if (itemStream_)
        itemStream_->release();
    itemStream_ = nullptr;
}

void CArchivingStream::releasePartBookmark(PartState& s) {
    if (!s.partBookmark)
        return;
    if (!(dryRun_ && &s == &working_ && s.partBookmark == committed_.partBookmark))
        cursor_->releaseBookmark(s.partBookmark);
    s.partBookmark = nullptr;
}

bool CArchivingStream::dryRunPossible() {
    if (dryRunPossible_ < 0)
        dryRunPossible_ = dataCompressor_->isSizeExact() && indexCompressor_->isSizeExact() && cursor_->areSizesFinal();
    return dryRunPossible_ == 1;
}

bool CArchivingStream::startDryRun() {
    if (!dryRunPossible())
        return false;
    dryRunBookmark_ = cursor_->createBookmark();
    working_ = committed_;
    active_ = &working_;
    working_.simulatedLeft = working_.compressor ? working_.compressor->getExactCompressedSize(working_.U) - working_.Z : 0;
    dryRun_ = true;
    return true;
}

void CArchivingStream::endDryRun() {
    active_ = &committed_;
    cursor_->gotoBookmark(dryRunBookmark_);
    cursor_->releaseBookmark(dryRunBookmark_);
    dryRunBookmark_ = nullptr;
    if (working_.partBookmark && working_.partBookmark != committed_.partBookmark)
        cursor_->releaseBookmark(working_.partBookmark);
    working_.partBookmark = nullptr;
    dryRun_ = false;
}

std::uint64_t CArchivingStream::getPartLength() {
    if (dryRun_ || committed_.partIndex < 0 || !startDryRun())
        return kUnknown;
    try {
        while (!isEndOfPart())
            skip(65536);
    } catch (...) {
        endDryRun();
        throw;
    }
    const std::uint64_t length = working_.position;
    endDryRun();
    return length;
}

std::uint64_t CArchivingStream::estimateLength(std::uint64_t maxPartLength, int* partCount) {
    if (partCount)
        *partCount = -1;
    prepareHeader();
    const std::uint64_t minimum = getMinPartLength();
    if (minimum != kUnknown && signedOf(maxPartLength) < signedOf(minimum))
        throw CError(errc::InvalidArgument, "CArchivingStream: max part size is too small.");
    if (dryRun_ || !startDryRun())
        return kUnknown;
    std::uint64_t total = 0;
    try {
        if (working_.partIndex < 0)
            beginPart(maxPartLength);
        for (;;) {
            while (!isEndOfPart())
                skip(65536);
            if (isEndOfStream())
                break;
            beginPart(maxPartLength);
        }
        if (partCount)
            *partCount = static_cast<int>(working_.partIndex + 1);
        total = working_.totalPosition;
    } catch (...) {
        endDryRun();
        throw;
    }
    endDryRun();
    return total;
}

}  // namespace crvarc
