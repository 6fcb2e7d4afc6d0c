// vexaAAC: the ".m4a" audio source for the disc-writing engine, its decoded stream and the library's export.
#include "vexaAAC/ZOPAudioSource.h"

#include <cstring>
#include <exception>
#include <new>

#include "quzo2/audio/CQUZOContextAudio.h"
#include "quzo2/common/CAudioInStream.h"
#include "quzo2/ffmpeg/CFFmpegVideo.h"
#include "zimra/CGlobalObjFactory.h"
#include "zimra/CURI.h"
#include "zimra/Create.h"
#include "zimra/IMemoryManager.h"
#include "zimra/IPathes.h"
#include "zimra/StringConversion.h"

namespace vexaAAC {

const GUID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const GUID IID_IZOPAudioSource = {0x79B7606B, 0x1E60, 0x4BE7, {0xAC, 0xCD, 0x1D, 0x2D, 0x3C, 0x01, 0x78, 0xA8}};
const GUID IID_IZOPFileTypeSet = {0xB713C852, 0xDFAB, 0x4B74, {0x9F, 0x82, 0x4B, 0x4E, 0x6A, 0xF4, 0x40, 0x40}};
const GUID IID_IZOPFileType = {0xE7E27666, 0x421A, 0x4191, {0x84, 0xE9, 0x6D, 0x24, 0x01, 0xE8, 0xBD, 0x13}};
const GUID IID_IZOPAudioStream = {0x23800105, 0x7C05, 0x4727, {0xB7, 0x52, 0xFE, 0x18, 0xCF, 0xF3, 0xC5, 0x54}};

bool operator==(const GUID& a, const GUID& b) {
    return a.data1 == b.data1 && a.data2 == b.data2 && a.data3 == b.data3 &&
           std::memcmp(a.data4, b.data4, sizeof a.data4) == 0;
}

namespace {

constexpr int32_t kSecondBytes = 176400;
constexpr ZOPFormat kFormat = {2, 16, 44100};

// The buffer-or-size rule of the text getters: sizes in bytes, terminator included.
HRESULT giveText(const char16_t* text, char16_t** buffer, int32_t* size) {
    const int32_t bytes = int32_t((std::char_traits<char16_t>::length(text) + 1) * sizeof(char16_t));
    if (buffer && *buffer) {
        std::memcpy(*buffer, text, size_t(bytes));
        return S_OK;
    }
    if (!size) return E_INVALIDARG;
    *size = bytes;
    return S_OK;
}

}  // namespace

CAudioStreamBase::CAudioStreamBase(int64_t flags) : contextFlags(flags) {}

CAudioStreamBase::~CAudioStreamBase() {
    try {
        input = nullptr;
        if (context) context->getMemoryManager()->purge();
    } catch (...) {
    }
}

HRESULT CAudioStreamBase::QueryInterface(const GUID& iid, void** out) {
    if (!out) return E_INVALIDARG;
    if (iid == IID_IUnknown || iid == IID_IZOPAudioStream) {
        *out = static_cast<IZOPAudioStream*>(this);
        AddRef();
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

int32_t CAudioStreamBase::AddRef() { return ++references; }

int32_t CAudioStreamBase::Release() {
    if (--references == 0) {
        delete this;
        return 0;
    }
    return 1;
}

bool CAudioStreamBase::open(const char16_t* path, quzo2::common::ILogManager* log) {
    try {
        uri = zimra::CGlobalObjFactory::get<zimra::IPathes>()->pathToURI(zimra::String(path));
        context = quzo2::audio::createAudioContext();
        if (log) context->setLog(zimra::P<quzo2::common::ILogManager>(log));
        if (contextFlags != -1) context->setFeatureMask(contextFlags);
    } catch (...) {
        error = true;
        return false;
    }
    return prepare();
}

bool CAudioStreamBase::prepare() {
    if (!input) {
        error = !createDecoder();
        if (!error && input) {
            informationPending = false;
            duration = sourceDuration > 0 ? static_cast<uint64_t>(sourceDuration * 1000.0) : 0;
            try {
                length = input->getSize();
            } catch (...) {
                error = true;
            }
        }
    }
    return !error;
}

bool CAACAudioStream::createDecoder() {
    if (input) return !error;
    try {
        auto source = zimra::create<quzo2::ffmpeg::CFFmpegVideo>(context, zimra::String(u"quzo2_ffmpeg"), *uri, 44100,
                                                                 2, 2, false, true);
        source->open();
        sourceDuration = source->getDuration();
        input = zimra::create<quzo2::common::CAudioInStream>(
            context, zimra::P<quzo2::common::IAudioSource>(source.get()));
    } catch (...) {
        error = true;
    }
    return !error;
}

HRESULT CAudioStreamBase::read(void* buffer, int32_t size, int32_t* bytesRead, ZOPFormat* format) {
    if (bytesRead) *bytesRead = 0;
    if (!bytesRead || size < 0 || (size > 0 && !buffer)) return E_INVALIDARG;
    prepare();
    if (!input) {
        error = true;
        return E_FAIL;
    }
    int32_t n;
    try {
        n = input->read(buffer, size);
    } catch (...) {
        n = -1;
    }
    if (n < 0) {
        error = true;
        return E_FAIL;
    }
    *bytesRead = n;
    if (format) *format = kFormat;
    return S_OK;
}

HRESULT CAudioStreamBase::skipSecond(int32_t* bytesSkipped, ZOPFormat* format) {
    if (bytesSkipped) *bytesSkipped = 0;
    if (!bytesSkipped) return E_INVALIDARG;
    prepare();
    if (!input) {
        error = true;
        return E_FAIL;
    }
    int32_t n;
    try {
        n = input->skip(kSecondBytes);
    } catch (...) {
        n = -1;
    }
    if (n < 0) {
        error = true;
        return E_FAIL;
    }
    *bytesSkipped = n;
    if (format) *format = kFormat;
    return S_OK;
}

HRESULT CAudioStreamBase::close() {
    try {
        input = nullptr;
        if (context) context->getMemoryManager()->purge();
    } catch (...) {
    }
    error = false;
    return S_OK;
}

bool CAudioStreamBase::learnInformation() {
    if (!informationPending) return true;
    if (!prepare()) return false;
    close();
    return true;
}

HRESULT CAudioStreamBase::getDuration(uint64_t* milliseconds) {
    if (!milliseconds) return E_INVALIDARG;
    if (!learnInformation()) return E_FAIL;
    *milliseconds = duration;
    return S_OK;
}

HRESULT CAudioStreamBase::getLength(int64_t* bytes) {
    if (!bytes) return E_INVALIDARG;
    if (!learnInformation()) return E_FAIL;
    *bytes = length;
    return S_OK;
}

HRESULT CAudioStreamBase::reservedGetInt(int32_t* out) {
    if (out) *out = 0;
    return S_OK;
}

HRESULT CAudioStreamBase::isEOF(int32_t* out) {
    if (!out) return E_INVALIDARG;
    prepare();
    if (!input) {
        error = true;
        return E_FAIL;
    }
    try {
        *out = input->isEndOfStream() ? 1 : 0;
    } catch (...) {
        error = true;
        return E_FAIL;
    }
    return S_OK;
}

HRESULT CAudioStreamBase::hasError(int32_t* out) {
    if (!out) return E_INVALIDARG;
    *out = error ? 1 : 0;
    return S_OK;
}

HRESULT CAACAudioSource::QueryInterface(const GUID& iid, void** out) {
    if (!out) return E_INVALIDARG;
    if (iid == IID_IUnknown || iid == IID_IZOPAudioSource)
        *out = static_cast<IZOPAudioSource*>(this);
    else if (iid == IID_IZOPFileTypeSet)
        *out = static_cast<IZOPFileTypeSet*>(this);
    else if (iid == IID_IZOPFileType)
        *out = static_cast<IZOPFileType*>(this);
    else {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

int32_t CAACAudioSource::AddRef() { return ++references; }

int32_t CAACAudioSource::Release() {
    if (--references == 0) {
        delete this;
        return 0;
    }
    return 1;
}

HRESULT CAACAudioSource::createAudioStream(const char16_t* uriText, quzo2::common::ILogManager* log,
                                           IZOPAudioStream** stream) {
    if (!uriText || !stream) return E_INVALIDARG;
    *stream = nullptr;
    try {
        auto uri = zimra::create<zimra::CURI>(zimra::String(uriText));
        if (!uri->isScheme(zimra::String(u"file")) || !uri->isExtension(zimra::String(u".m4a")))
            return E_UNSUPPORTED_URI;
        const zimra::String path = zimra::CGlobalObjFactory::get<zimra::IPathes>()->uriToPath(*uri, false);
        const zimra::String bytes = zimra::toUTF8Encoded(path);
        const std::u16string wide = zimra::toWideStdString(
            std::string(reinterpret_cast<const char*>(bytes->getData()), size_t(bytes->getByteLength())));
        auto* created = new CAACAudioStream();
        if (!created->open(wide.c_str(), log)) {
            created->Release();
            return E_FAIL;
        }
        void* out = nullptr;
        if (created->QueryInterface(IID_IZOPAudioStream, &out) != S_OK) {
            created->Release();
            return E_FAIL;
        }
        created->Release();
        *stream = static_cast<IZOPAudioStream*>(out);
        return S_OK;
    } catch (...) {
        return E_FAIL;
    }
}

HRESULT CAACAudioSource::getName(char16_t** buffer, int32_t* size) { return giveText(u"AACAudioSource", buffer, size); }

HRESULT CAACAudioSource::getFileTypeCount(int32_t* count) {
    if (!count) return E_INVALIDARG;
    *count = 1;
    return S_OK;
}

HRESULT CAACAudioSource::getFileType(int32_t index, IZOPFileType** type) {
    if (index != 0 || !type) return E_INVALIDARG;
    return QueryInterface(IID_IZOPFileType, reinterpret_cast<void**>(type));
}

HRESULT CAACAudioSource::getDescription(char16_t** buffer, int32_t* size) {
    return giveText(u"MPEG-4 Audio", buffer, size);
}

HRESULT CAACAudioSource::getExtensionCount(int32_t* count) { return getFileTypeCount(count); }

HRESULT CAACAudioSource::getExtension(int32_t, char16_t** buffer, int32_t* size) {
    return giveText(u".m4a", buffer, size);
}

}  // namespace vexaAAC

extern "C" vexaAAC::IZOPAudioSource* ZOPCreateAudioSource() {
    // FFmpeg 5 registers its formats and codecs itself.
    return new (std::nothrow) vexaAAC::CAACAudioSource();
}
