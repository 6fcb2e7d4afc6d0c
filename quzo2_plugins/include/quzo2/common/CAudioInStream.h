// An audio source read as a plain byte stream: the source's PCM bytes in order, however it cuts its chunks.
#pragma once

#include <cstdint>

#include "quzo2/audio/IQUZOContextAudio.h"
#include "quzo2/common/IAudioSource.h"
#include "zimra/CBufferedIOStream.h"
#include "zimra/CObject.h"
#include "zimra/IInStream.h"
#include "zimra/IMutex.h"

namespace quzo2::common {

class CAudioInStream : public zimra::CObject, public virtual zimra::IInStream {
public:
    CAudioInStream(const zimra::P<audio::IQUZOContextAudio>& context, const zimra::P<IAudioSource>& source);
    ~CAudioInStream() override;

    int64_t getPosition() override;
    // Sample rate x duration x frame size, rounded down to whole frames.
    int64_t getSize() override;
    bool isClosed() override;
    void close() override;
    zimra::P<zimra::IURI> getURI() override;

    void readFully(void* destination, int32_t n) override;
    int32_t read(void* destination, int32_t n) override;
    int32_t readSome(void* destination, int32_t n) override;
    void skipFully(int32_t n) override;
    int32_t skip(int32_t n) override;
    int32_t skipSome(int32_t n) override;
    bool isEndOfStream() override;

    // Up to n bytes; fewer only at the source's end; -1 when the source keeps giving nothing.
    int32_t readLax(void* destination, int32_t n);

private:
    zimra::P<zimra::IMutex> lock;
    zimra::P<IAudioSource> source;
    zimra::P<zimra::CBufferedIOStream> buffer;
    zimra::P<audio::IQUZOContextAudio> context;
    uint64_t position = 0;
};

}  // namespace quzo2::common
