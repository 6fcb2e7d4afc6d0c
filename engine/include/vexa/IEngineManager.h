// The disc engine's manager: strings, the streams the file systems assemble images from, buffers.
#pragma once

#include "vexa/IBlockReadStream.h"
#include "vexa/IBuffer.h"
#include "vexa/IReadStream.h"
#include "vexa/IString.h"
#include "vexa/IVolumeContext.h"

namespace vexa {

// Producer of a deferred stream's bytes: a read stream (with one reference) or null on failure.
using DeferredProducer = IReadStream* (*)(void* context);
// Called once with the produced stream when the deferred stream no longer needs it.
using DeferredRelease = void (*)(IReadStream* produced, void* context);
using BlockRelease = void (*)(void* block);

// Guarded-stream modes: what happens when the file cannot deliver its declared bytes.
namespace guard {
inline constexpr std::int32_t FailOnShortRead = 2;
inline constexpr std::int32_t PadWithZeros = 3;
}  // namespace guard

// A read stream over the bytes of a block read stream (vexa_api).
IReadStream* makeBlockStreamReader(IBlockReadStream* blocks, std::int32_t bufferBlocks, IVolumeContext* context);

struct IEngineManager : virtual IInterface {
    // Length -1: the text is zero-terminated.
    virtual IString* createString8(const char* text, std::int32_t length) = 0;
    virtual IString* createString16(const char16_t* text, std::int32_t length) = 0;
    // Reads the caller's buffer in place at read time: later changes are seen by readers.
    virtual IReadStream* createMemoryStream(const void* buffer, std::uint64_t length,
                                            IVolumeContext* context) = 0;
    // Owns `block` and calls `release` on it when the stream goes.
    virtual IReadStream* createOwnedMemoryStream(void* block, std::uint64_t length, BlockRelease release,
                                                 IVolumeContext* context) = 0;
    virtual IReadStream* createZeroStream(std::uint64_t length, IVolumeContext* context) = 0;
    // The range [offset, offset + length) of `stream`; null when the range is not inside it.
    virtual IReadStream* createSubStream(IReadStream* stream, std::uint64_t offset, std::uint64_t length,
                                         IVolumeContext* context) = 0;
    // Reads the streams one after the other; takes its own references.
    virtual IReadStream* createConcatStream(IReadStream* const* streams, std::uint32_t count,
                                            IVolumeContext* context) = 0;
    // Stands for a file added from a stream: always delivers the file's declared size.
    virtual IReadStream* createGuardedStream(IReadStream* file, IReadStream* zeros, std::int32_t mode,
                                             IVolumeContext* context) = 0;
    virtual IReadStream* createDeferredStream(DeferredProducer producer, DeferredRelease release, void* context,
                                              std::uint64_t declaredSize, std::int32_t reservedA,
                                              std::int32_t reservedB) = 0;
    // The blocks of `blocks` as bytes, read `bufferBlocks` blocks at a time; takes its own reference.
    // Every manager answers it alike, so the interface carries the one implementation.
    virtual IReadStream* createBlockStreamReader(IBlockReadStream* blocks, std::int32_t bufferBlocks,
                                                 IVolumeContext* context) {
        return makeBlockStreamReader(blocks, bufferBlocks, context);
    }
    // A zeroed counted buffer of `size` bytes.
    virtual IBuffer* allocateBuffer(std::uint64_t size) = 0;

protected:
    virtual ~IEngineManager() = default;
};

}  // namespace vexa
