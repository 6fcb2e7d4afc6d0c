// Our engine manager: engine strings, the image-assembly streams and counted buffers.
#pragma once

#include "vexa/CInterface_Impl.h"
#include "vexa/IEngineManager.h"

namespace vexa {

class CEngineManager final : public CInterface_Impl<IEngineManager, iid::EngineManager> {
public:
    // A new manager with one reference.
    static CEngineManager* create();

    IString* createString8(const char* text, std::int32_t length) override;
    IString* createString16(const char16_t* text, std::int32_t length) override;
    IReadStream* createMemoryStream(const void* buffer, std::uint64_t length, IVolumeContext* context) override;
    IReadStream* createOwnedMemoryStream(void* block, std::uint64_t length, BlockRelease release,
                                         IVolumeContext* context) override;
    IReadStream* createZeroStream(std::uint64_t length, IVolumeContext* context) override;
    IReadStream* createSubStream(IReadStream* stream, std::uint64_t offset, std::uint64_t length,
                                 IVolumeContext* context) override;
    IReadStream* createConcatStream(IReadStream* const* streams, std::uint32_t count,
                                    IVolumeContext* context) override;
    IReadStream* createGuardedStream(IReadStream* file, IReadStream* zeros, std::int32_t mode,
                                     IVolumeContext* context) override;
    IReadStream* createDeferredStream(DeferredProducer producer, DeferredRelease release, void* context,
                                      std::uint64_t declaredSize, std::int32_t reservedA,
                                      std::int32_t reservedB) override;
    IBuffer* allocateBuffer(std::uint64_t size) override;

private:
    CEngineManager() = default;
};

}  // namespace vexa
