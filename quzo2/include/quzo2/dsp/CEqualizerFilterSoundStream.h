// An engine sound stream that runs every block it reads from another one through the audio-tools
// library's equaliser.
#pragma once

#include <cstdint>
#include <string>

#include "quzo2/dsp/CEqualizerData.h"
#include "vexa/ISoundStream.h"
#include "zimra/IMutex.h"
#include "zimra/P.h"

namespace ulvakit {
class IEqualizer;
}

namespace vexa {

// Id 190: the sound stream whose equaliser preset can be changed while it is read.
struct IEqualizerFilterSoundStream : IConstFormatSoundStream {
    virtual void setEqualizerData(CEqualizerData* data) = 0;
    // A new reference, or null.
    virtual CEqualizerData* getEqualizerData() = 0;

protected:
    ~IEqualizerFilterSoundStream() = default;
};

}  // namespace vexa

// The library (libulvakit.so beside the program) is loaded at construction; when it, its equaliser or the
// equaliser's set-up for the source's format is missing, the stream stays bypassed for its whole life: reads
// fail and the error test answers true. Reading and changing the preset hold one lock, so the preset can
// change from the user interface while the engine reads on its own thread.
class CEqualizerFilterSoundStream final : public vexa::IEqualizerFilterSoundStream {
public:
    // The presets the library offers are 0 .. 18; other indexes keep the preset selected before.
    static constexpr int32_t kLastPreset = 18;

    // Takes a reference to the source; data may be null. The library path defaults to libulvakit.so in
    // the program's folder.
    CEqualizerFilterSoundStream(vexa::IConstFormatSoundStream* source, CEqualizerData* data,
                                const std::string& libraryPath = {});

    std::uint32_t AddRef() override;
    std::uint32_t Release() override;
    bool QueryInterface(vexa::InterfaceId id, void** out) override;
    bool read(void* buffer, std::int32_t length, std::int32_t* bytesRead, vexa::SSoundFormat* format) override;
    bool peek(std::int32_t* bytes, vexa::SSoundFormat* format) override;
    bool rewind() override;
    std::int64_t getDurationMilliseconds() override;
    std::int64_t getPositionMilliseconds() override;
    bool canRewind() override;
    bool canPeek() override;
    std::int32_t getLatency() override;
    bool isEndOfData() override;
    bool hasError() override;
    std::int32_t getLastError() override;
    bool getFormat(vexa::SSoundFormat* format) override;
    void setEqualizerData(CEqualizerData* data) override;
    CEqualizerData* getEqualizerData() override;

    bool isBypassed() const { return bypass; }
    // libulvakit.so in the folder of the running program.
    static std::string defaultLibraryPath();

private:
    ~CEqualizerFilterSoundStream();
    void selectPresetOf(CEqualizerData* data);

    std::uint32_t references = 1;
    vexa::IConstFormatSoundStream* source;
    void* library = nullptr;
    ulvakit::IEqualizer* equalizer = nullptr;
    zimra::P<CEqualizerData> equalizerData;
    zimra::P<zimra::IMutex> lock;
    bool bypass = true;
};
