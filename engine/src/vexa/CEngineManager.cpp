// Our engine manager: makes strings, streams and buffers.
#include "vexa/CEngineManager.h"

#include "Streams.h"
#include "vexa/CEngineString.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>

namespace vexa {

namespace {
class CBuffer final : public CInterface_Impl<IBuffer, iid::Buffer> {
public:
    explicit CBuffer(std::uint64_t size) : m_data(static_cast<unsigned char*>(std::calloc(size ? size : 1, 1))),
                                           m_size(size) {
        if (!m_data)
            throw std::bad_alloc();
    }
    ~CBuffer() override { std::free(m_data); }
    void* data() override { return m_data; }
    std::uint64_t size() override { return m_size; }

private:
    unsigned char* m_data;
    std::uint64_t m_size;
};
}  // namespace

CEngineManager* CEngineManager::create() { return new CEngineManager; }

IString* CEngineManager::createString8(const char* text, std::int32_t length) {
    if (!text)
        return CEngineString::fromWindows1252({});
    std::string_view view = length < 0 ? std::string_view(text) : std::string_view(text, length);
    return CEngineString::fromWindows1252(view);
}

IString* CEngineManager::createString16(const char16_t* text, std::int32_t length) {
    if (!text)
        return CEngineString::fromUtf16({});
    std::u16string_view view = length < 0 ? std::u16string_view(text) : std::u16string_view(text, length);
    return CEngineString::fromUtf16(view);
}

IReadStream* CEngineManager::createMemoryStream(const void* buffer, std::uint64_t length, IVolumeContext*) {
    return new CMemoryStream(buffer, length, nullptr, nullptr);
}

IReadStream* CEngineManager::createOwnedMemoryStream(void* block, std::uint64_t length, BlockRelease release,
                                                     IVolumeContext*) {
    return new CMemoryStream(block, length, block, release);
}

IReadStream* CEngineManager::createZeroStream(std::uint64_t length, IVolumeContext*) {
    return new CZeroStream(length);
}

IReadStream* CEngineManager::createSubStream(IReadStream* stream, std::uint64_t offset, std::uint64_t length,
                                             IVolumeContext*) {
    if (!stream)
        return nullptr;
    const std::uint64_t size = stream->getSize();
    if (offset > size || length > size - offset)
        return nullptr;
    return new CSubStream(stream, offset, length);
}

IReadStream* CEngineManager::createConcatStream(IReadStream* const* streams, std::uint32_t count,
                                                IVolumeContext*) {
    for (std::uint32_t i = 0; i < count; ++i)
        if (!streams[i])
            return nullptr;
    return new CConcatStream(streams, count);
}

IReadStream* CEngineManager::createGuardedStream(IReadStream* file, IReadStream* zeros, std::int32_t mode,
                                                 IVolumeContext* context) {
    if (!file)
        return nullptr;
    return new CGuardedStream(file, zeros, mode, context);
}

IReadStream* CEngineManager::createDeferredStream(DeferredProducer producer, DeferredRelease release, void* context,
                                                  std::uint64_t declaredSize, std::int32_t, std::int32_t) {
    return new CDeferredStream(producer, release, context, declaredSize);
}

IBuffer* CEngineManager::allocateBuffer(std::uint64_t size) {
    try {
        return new CBuffer(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

}  // namespace vexa
