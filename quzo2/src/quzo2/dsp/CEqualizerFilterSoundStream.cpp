// The equaliser sound stream.
#include "quzo2/dsp/CEqualizerFilterSoundStream.h"

#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <filesystem>

#include "ulvakit/Ulvakit.h"
#include "zimra/CScopedLock.h"
#include "zimra/IMutexFactory.h"

std::string CEqualizerFilterSoundStream::defaultLibraryPath() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string("libulvakit.so") : (program.parent_path() / "libulvakit.so").string();
}

CEqualizerFilterSoundStream::CEqualizerFilterSoundStream(vexa::IConstFormatSoundStream* sourceStream,
                                                         CEqualizerData* data, const std::string& libraryPath)
    : source(sourceStream), lock(zimra::createMutex()) {
    library = dlopen((libraryPath.empty() ? defaultLibraryPath() : libraryPath).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library) {
        if (auto create = reinterpret_cast<void* (*)()>(dlsym(library, "createEqualizer")))
            equalizer = static_cast<ulvakit::IEqualizer*>(create());
    }
    vexa::SSoundFormat format;
    if (source) {
        source->AddRef();
        if (!source->getFormat(&format))
            format = vexa::SSoundFormat{};
    }
    if (equalizer && source &&
        equalizer->init(format.samplesPerSecond, format.channels, format.bytesPerSample * 8) == 0) {
        zimra::CScopedLock guard(lock);
        equalizerData = data;
        selectPresetOf(data);
        bypass = false;
    }
}

CEqualizerFilterSoundStream::~CEqualizerFilterSoundStream() {
    if (equalizer)
        equalizer->release();
    if (source)
        source->Release();
    if (library)
        dlclose(library);
}

void CEqualizerFilterSoundStream::selectPresetOf(CEqualizerData* data) {
    if (data && equalizer && data->getPresetIndex() >= 0 && data->getPresetIndex() <= kLastPreset)
        equalizer->selectPreset(data->getPresetIndex());
}

std::uint32_t CEqualizerFilterSoundStream::AddRef() {
    return std::atomic_ref<std::uint32_t>(references).fetch_add(1) + 1;
}

std::uint32_t CEqualizerFilterSoundStream::Release() {
    const std::uint32_t left = std::atomic_ref<std::uint32_t>(references).fetch_sub(1) - 1;
    if (left == 0)
        delete this;
    return left;
}

bool CEqualizerFilterSoundStream::QueryInterface(vexa::InterfaceId id, void** out) {
    if (id == vexa::iid::Interface || id == vexa::iid::EqualizerFilterSoundStream || id == vexa::iid::SoundStream ||
        id == vexa::iid::ConstFormatSoundStream) {
        AddRef();
        // One object behind every interface id: the single-inheritance chain shares its address.
        *out = static_cast<vexa::IEqualizerFilterSoundStream*>(this);
        return true;
    }
    *out = nullptr;
    return false;
}

bool CEqualizerFilterSoundStream::read(void* buffer, std::int32_t length, std::int32_t* bytesRead,
                                       vexa::SSoundFormat* format) {
    zimra::CScopedLock guard(lock);
    if (bypass)
        return false;
    if (!source->read(buffer, length, bytesRead, format))
        return false;
    if (!equalizerData)
        return true;
    return equalizer->process(buffer, *bytesRead) == 0;
}

bool CEqualizerFilterSoundStream::peek(std::int32_t* bytes, vexa::SSoundFormat* format) {
    zimra::CScopedLock guard(lock);
    return bypass ? false : source->peek(bytes, format);
}

bool CEqualizerFilterSoundStream::rewind() {
    if (bypass)
        return false;
    if (!source->rewind())
        return false;
    zimra::CScopedLock guard(lock);
    equalizer->reset();
    return true;
}

std::int64_t CEqualizerFilterSoundStream::getDurationMilliseconds() {
    return source ? source->getDurationMilliseconds() : 0;
}

std::int64_t CEqualizerFilterSoundStream::getPositionMilliseconds() {
    return source ? source->getPositionMilliseconds() : 0;
}

bool CEqualizerFilterSoundStream::canRewind() {
    return source && source->canRewind();
}

bool CEqualizerFilterSoundStream::canPeek() {
    return source && source->canPeek();
}

std::int32_t CEqualizerFilterSoundStream::getLatency() {
    return source ? source->getLatency() : 0;
}

bool CEqualizerFilterSoundStream::isEndOfData() {
    return !source || source->isEndOfData();
}

bool CEqualizerFilterSoundStream::hasError() {
    return bypass ? true : source->hasError();
}

std::int32_t CEqualizerFilterSoundStream::getLastError() {
    return source ? source->getLastError() : 0;
}

bool CEqualizerFilterSoundStream::getFormat(vexa::SSoundFormat* format) {
    return source && source->getFormat(format);
}

void CEqualizerFilterSoundStream::setEqualizerData(CEqualizerData* data) {
    zimra::CScopedLock guard(lock);
    equalizerData = data;
    selectPresetOf(data);
}

CEqualizerData* CEqualizerFilterSoundStream::getEqualizerData() {
    zimra::CScopedLock guard(lock);
    if (equalizerData)
        equalizerData->addRef();
    return equalizerData.get();
}
