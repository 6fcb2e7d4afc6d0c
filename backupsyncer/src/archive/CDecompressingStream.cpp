// Reads a source stream through a decompressor.
#include "backupsyncerlib/archive/CDecompressingStream.h"

#include "backupsyncerlib/archive/CError.h"

#include <algorithm>

namespace crvarc {

CDecompressingStream::CDecompressingStream(IPartStream* source, std::uint64_t sourceLength, IDecompressor* decompressor,
                                           std::size_t bufferSize)
    : source_(source), sourceLength_(sourceLength), decompressor_(decompressor), input_(bufferSize) {
    decompressor_->begin();
}

void CDecompressingStream::restart(std::uint64_t sourceLength) {
    sourceLength_ = sourceLength;
    consumed_ = 0;
    position_ = 0;
    inputExhausted_ = false;
    ended_ = false;
    decompressor_->begin();
}

std::size_t CDecompressingStream::read(void* buffer, std::size_t count) {
    if (!buffer)
        return static_cast<std::size_t>(skip(count));
    auto* out = static_cast<std::uint8_t*>(buffer);
    std::size_t done = 0;
    while (!ended_ && done < count) {
        if (decompressor_->needsInput() && !inputExhausted_) {
            std::size_t want = input_.size();
            if (sourceLength_ != kUnknown)
                want = static_cast<std::size_t>(std::min<std::uint64_t>(want, sourceLength_ - consumed_));
            const std::size_t got = want > 0 ? source_->read(input_.data(), want) : 0;
            consumed_ += got;
            decompressor_->setInput(input_.data(), got);
            const bool exhausted = sourceLength_ != kUnknown ? consumed_ >= sourceLength_
                                                               : (got < want || source_->isEndOfPart());
            if (exhausted) {
                inputExhausted_ = true;
                decompressor_->finish();
            }
        }
        const std::size_t n = decompressor_->readOutput(out + done, count - done);
        done += n;
        position_ += n;
        if (n == 0) {
            if (decompressor_->isFinished()) {
                ended_ = true;
                decompressor_->end();
                break;
            }
            if (inputExhausted_ && decompressor_->needsInput())
                throw CError(errc::UnexpectedEnd, "CDecompressingStream: compressed data end too early.");
            if (inputExhausted_ && !decompressor_->needsInput()) {
                // A truncated zlib stream makes no progress once all input is in.
                throw CError(errc::UnexpectedEnd, "CDecompressingStream: compressed data end too early.");
            }
        }
    }
    return done;
}

std::uint64_t CDecompressingStream::skip(std::uint64_t count) {
    if (scratch_.empty())
        scratch_.resize(8192);
    std::uint64_t done = 0;
    while (done < count) {
        const std::size_t step = static_cast<std::size_t>(std::min<std::uint64_t>(count - done, scratch_.size()));
        const std::size_t got = read(scratch_.data(), step);
        done += got;
        if (got < step)
            break;
    }
    return done;
}

void CDecompressingStream::seek(std::uint64_t) {
    throw CError(errc::NotSupported, "CDecompressingStream: Seek is not supported");
}

}  // namespace crvarc
