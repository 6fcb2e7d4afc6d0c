// The disc-writing engine's audio plug-in interfaces (COM style: GUIDs, reference counts, HRESULT results) and
// vexaAAC's implementation of them over the FFmpeg source.
#pragma once

#include <atomic>
#include <cstdint>

#include "quzo2/audio/IQUZOContextAudio.h"
#include "quzo2/common/ILogManager.h"
#include "zimra/IInStream.h"
#include "zimra/IURI.h"
#include "zimra/P.h"

namespace vexaAAC {

using HRESULT = int32_t;
constexpr HRESULT S_OK = 0;
constexpr HRESULT E_FAIL = int32_t(0x80004005u);
constexpr HRESULT E_NOINTERFACE = int32_t(0x80004002u);
constexpr HRESULT E_INVALIDARG = int32_t(0x80070057u);
constexpr HRESULT E_UNSUPPORTED_URI = int32_t(0x80044242u);

struct GUID {
    uint32_t data1;
    uint16_t data2, data3;
    uint8_t data4[8];
};
bool operator==(const GUID& a, const GUID& b);

extern const GUID IID_IUnknown;
extern const GUID IID_IZOPAudioSource;
extern const GUID IID_IZOPFileTypeSet;
extern const GUID IID_IZOPFileType;
extern const GUID IID_IZOPAudioStream;

class IUnknown {
public:
    virtual HRESULT QueryInterface(const GUID& iid, void** out) = 0;
    virtual int32_t AddRef() = 0;
    virtual int32_t Release() = 0;

protected:
    ~IUnknown() = default;
};

// The PCM layout of every read: channels, bits per sample, sample rate.
struct ZOPFormat {
    int32_t channels;
    int32_t bitsPerSample;
    int32_t sampleRate;
};

class IZOPAudioStream : public IUnknown {
public:
    virtual HRESULT read(void* buffer, int32_t size, int32_t* bytesRead, ZOPFormat* format) = 0;
    virtual HRESULT skipSecond(int32_t* bytesSkipped, ZOPFormat* format) = 0;
    virtual HRESULT close() = 0;
    virtual HRESULT getDuration(uint64_t* milliseconds) = 0;
    virtual HRESULT getLength(int64_t* bytes) = 0;
    virtual HRESULT reservedSetInt(int32_t) = 0;
    virtual HRESULT reservedSetIntPair(int32_t, int32_t) = 0;
    virtual HRESULT reservedGetInt(int32_t* out) = 0;
    virtual HRESULT isEOF(int32_t* out) = 0;
    virtual HRESULT hasError(int32_t* out) = 0;
    virtual HRESULT reservedCall() = 0;
};

class IZOPFileType : public IUnknown {
public:
    virtual HRESULT getDescription(char16_t** buffer, int32_t* size) = 0;
    virtual HRESULT getExtensionCount(int32_t* count) = 0;
    virtual HRESULT getExtension(int32_t index, char16_t** buffer, int32_t* size) = 0;
};

class IZOPFileTypeSet : public IUnknown {
public:
    virtual HRESULT getFileTypeCount(int32_t* count) = 0;
    virtual HRESULT getFileType(int32_t index, IZOPFileType** type) = 0;
};

class IZOPAudioSource : public IUnknown {
public:
    virtual HRESULT createAudioStream(const char16_t* uri, quzo2::common::ILogManager* log,
                                      IZOPAudioStream** stream) = 0;
    virtual HRESULT getName(char16_t** buffer, int32_t* size) = 0;
};

// The generic decoded stream: 16-bit stereo 44.1 kHz PCM from a decoder the subclass makes.
class CAudioStreamBase : public IZOPAudioStream {
public:
    explicit CAudioStreamBase(int64_t contextFlags);
    virtual ~CAudioStreamBase();

    HRESULT QueryInterface(const GUID& iid, void** out) override;
    int32_t AddRef() override;
    int32_t Release() override;
    HRESULT read(void* buffer, int32_t size, int32_t* bytesRead, ZOPFormat* format) override;
    HRESULT skipSecond(int32_t* bytesSkipped, ZOPFormat* format) override;
    HRESULT close() override;
    HRESULT getDuration(uint64_t* milliseconds) override;
    HRESULT getLength(int64_t* bytes) override;
    HRESULT reservedSetInt(int32_t) override { return S_OK; }
    HRESULT reservedSetIntPair(int32_t, int32_t) override { return S_OK; }
    HRESULT reservedGetInt(int32_t* out) override;
    HRESULT isEOF(int32_t* out) override;
    HRESULT hasError(int32_t* out) override;
    HRESULT reservedCall() override { return S_OK; }

    bool open(const char16_t* path, quzo2::common::ILogManager* log);

protected:
    virtual bool createDecoder() = 0;
    bool prepare();
    // Duration and length are learnt by preparing; a stream prepared only for them is closed again.
    bool learnInformation();

    bool error = false;
    zimra::P<zimra::IInStream> input;
    zimra::P<quzo2::audio::IQUZOContextAudio> context;
    zimra::P<zimra::IURI> uri;
    bool informationPending = true;
    uint64_t duration = 0;
    int64_t length = 0;
    int64_t contextFlags;
    std::atomic<int32_t> references{1};
    double sourceDuration = -1.0;
};

class CAACAudioStream : public CAudioStreamBase {
public:
    CAACAudioStream() : CAudioStreamBase(0x9000) {}

protected:
    bool createDecoder() override;
};

class CAACAudioSource : public IZOPAudioSource, public IZOPFileTypeSet, public IZOPFileType {
public:
    HRESULT QueryInterface(const GUID& iid, void** out) override;
    int32_t AddRef() override;
    int32_t Release() override;
    HRESULT createAudioStream(const char16_t* uri, quzo2::common::ILogManager* log, IZOPAudioStream** stream) override;
    HRESULT getName(char16_t** buffer, int32_t* size) override;
    HRESULT getFileTypeCount(int32_t* count) override;
    HRESULT getFileType(int32_t index, IZOPFileType** type) override;
    HRESULT getDescription(char16_t** buffer, int32_t* size) override;
    HRESULT getExtensionCount(int32_t* count) override;
    HRESULT getExtension(int32_t index, char16_t** buffer, int32_t* size) override;

private:
    virtual ~CAACAudioSource() = default;
    std::atomic<int32_t> references{1};
};

}  // namespace vexaAAC

extern "C" __attribute__((visibility("default"))) vexaAAC::IZOPAudioSource* ZOPCreateAudioSource();
