// The process-wide stream manager: the ordered search of the registered stream factories.
#include "zimra/CStreamManager.h"

#include "zimra/CFileNotFoundError.h"
#include "zimra/CInvalidArgError.h"
#include "zimra/CScopedLock.h"
#include "zimra/IMutexFactory.h"

namespace zimra {

CStreamManager::CStreamManager() : mutex(createMutex()) {}

CStreamManager::~CStreamManager() {
    factories.clear();
}

void CStreamManager::addStreamFactory(IStreamFactory* factory) {
    if (!factory)
        throw CInvalidArgError(String("factory"), String("CStreamManager::addStreamFactory"), this);
    CScopedLock lock(mutex);
    factories.append(P<IStreamFactory>(factory));
}

void CStreamManager::removeStreamFactory(const IStreamFactory* factory) {
    CScopedLock lock(mutex);
    factories.removeFirst(static_cast<const IBase*>(factory));
}

template <class Stream, class... Args>
P<Stream> CStreamManager::search(P<Stream> (IStreamFactory::*make)(const IURI&, Args...), const IURI& uri,
                                 Args... args) {
    CScopedLock lock(mutex);
    const int32_t count = factories.getCount();
    for (int32_t i = 0; i < count; ++i) {
        // A factory may remove factories through a nested call; the list can then be shorter than at the
        // start, and the factory being asked must stay alive until it returns.
        if (i >= factories.getCount())
            break;
        const P<IStreamFactory> factory = factories.get(i);
        if (P<Stream> stream = (factory.get()->*make)(uri, args...))
            return stream;
    }
    return nullptr;
}

P<IInStream> CStreamManager::tryCreateInStream(const IURI& uri, int32_t shareMode) {
    return search(&IStreamFactory::tryCreateInStream, uri, shareMode);
}

P<IInStream> CStreamManager::createInStream(const IURI& uri, int32_t shareMode) {
    return streamOrNotFound(tryCreateInStream(uri, shareMode), uri);
}

P<IResetableInStream> CStreamManager::tryCreateResetableInStream(const IURI& uri, int32_t shareMode) {
    return search(&IStreamFactory::tryCreateResetableInStream, uri, shareMode);
}

P<IResetableInStream> CStreamManager::createResetableInStream(const IURI& uri, int32_t shareMode) {
    return streamOrNotFound(tryCreateResetableInStream(uri, shareMode), uri);
}

P<ISeekableInStream> CStreamManager::tryCreateSeekableInStream(const IURI& uri, int32_t shareMode) {
    return search(&IStreamFactory::tryCreateSeekableInStream, uri, shareMode);
}

P<ISeekableInStream> CStreamManager::createSeekableInStream(const IURI& uri, int32_t shareMode) {
    return streamOrNotFound(tryCreateSeekableInStream(uri, shareMode), uri);
}

P<IOutStream> CStreamManager::tryCreateOutStream(const IURI& uri, int32_t shareMode, int32_t creationMode,
                                                 bool deleteOnClose) {
    return search(&IStreamFactory::tryCreateOutStream, uri, shareMode, creationMode, deleteOnClose);
}

P<IOutStream> CStreamManager::createOutStream(const IURI& uri, int32_t shareMode, int32_t creationMode,
                                              bool deleteOnClose) {
    return streamOrNotFound(tryCreateOutStream(uri, shareMode, creationMode, deleteOnClose), uri);
}

P<IResetableOutStream> CStreamManager::tryCreateResetableOutStream(const IURI& uri, int32_t shareMode,
                                                                   int32_t creationMode, bool deleteOnClose) {
    return search(&IStreamFactory::tryCreateResetableOutStream, uri, shareMode, creationMode, deleteOnClose);
}

P<IResetableOutStream> CStreamManager::createResetableOutStream(const IURI& uri, int32_t shareMode,
                                                                int32_t creationMode, bool deleteOnClose) {
    return streamOrNotFound(tryCreateResetableOutStream(uri, shareMode, creationMode, deleteOnClose), uri);
}

P<ISeekableOutStream> CStreamManager::tryCreateSeekableOutStream(const IURI& uri, int32_t shareMode,
                                                                 int32_t creationMode, bool deleteOnClose) {
    return search(&IStreamFactory::tryCreateSeekableOutStream, uri, shareMode, creationMode, deleteOnClose);
}

P<ISeekableOutStream> CStreamManager::createSeekableOutStream(const IURI& uri, int32_t shareMode,
                                                              int32_t creationMode, bool deleteOnClose) {
    return streamOrNotFound(tryCreateSeekableOutStream(uri, shareMode, creationMode, deleteOnClose), uri);
}

P<IIOStream> CStreamManager::tryCreateIOStream(const IURI& uri, int32_t shareMode, int32_t creationMode,
                                               bool deleteOnClose) {
    return search(&IStreamFactory::tryCreateIOStream, uri, shareMode, creationMode, deleteOnClose);
}

P<IIOStream> CStreamManager::createIOStream(const IURI& uri, int32_t shareMode, int32_t creationMode,
                                            bool deleteOnClose) {
    return streamOrNotFound(tryCreateIOStream(uri, shareMode, creationMode, deleteOnClose), uri);
}

P<IResetableIOStream> CStreamManager::tryCreateResetableIOStream(const IURI& uri, int32_t shareMode,
                                                                 int32_t creationMode, bool deleteOnClose) {
    return search(&IStreamFactory::tryCreateResetableIOStream, uri, shareMode, creationMode, deleteOnClose);
}

P<IResetableIOStream> CStreamManager::createResetableIOStream(const IURI& uri, int32_t shareMode,
                                                              int32_t creationMode, bool deleteOnClose) {
    return streamOrNotFound(tryCreateResetableIOStream(uri, shareMode, creationMode, deleteOnClose), uri);
}

P<ISeekableIOStream> CStreamManager::tryCreateSeekableIOStream(const IURI& uri, int32_t shareMode,
                                                               int32_t creationMode, bool deleteOnClose) {
    return search(&IStreamFactory::tryCreateSeekableIOStream, uri, shareMode, creationMode, deleteOnClose);
}

P<ISeekableIOStream> CStreamManager::createSeekableIOStream(const IURI& uri, int32_t shareMode,
                                                            int32_t creationMode, bool deleteOnClose) {
    return streamOrNotFound(tryCreateSeekableIOStream(uri, shareMode, creationMode, deleteOnClose), uri);
}

}  // namespace zimra
