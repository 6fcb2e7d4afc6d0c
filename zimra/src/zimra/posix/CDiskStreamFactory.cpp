// The stream factory of local files: which URIs it serves and which disk stream each request gets.
#include "zimra/posix/CDiskStreamFactory.h"

#include "zimra/CFileNotFoundError.h"
#include "zimra/Create.h"
#include "zimra/posix/CDiskIOStream.h"
#include "zimra/posix/CDiskInStream.h"
#include "zimra/posix/CDiskOutStream.h"

namespace zimra::posix {

namespace {

constexpr int32_t kReadWrite = CDiskIOStream::accessRead | CDiskIOStream::accessWrite;

}  // namespace

bool CDiskStreamFactory::serves(const IURI& uri) {
    return !uri.hasScheme() || uri.isScheme(String("file"));
}

P<IInStream> CDiskStreamFactory::tryCreateInStream(const IURI& uri, int32_t shareMode) {
    if (!serves(uri))
        return nullptr;
    return P<IInStream>(create<CDiskInStream>(uri, shareMode));
}

P<IInStream> CDiskStreamFactory::createInStream(const IURI& uri, int32_t shareMode) {
    return streamOrNotFound(static_cast<IStreamFactory*>(this)->tryCreateInStream(uri, shareMode), uri);
}

P<IResetableInStream> CDiskStreamFactory::tryCreateResetableInStream(const IURI& uri, int32_t shareMode) {
    if (!serves(uri))
        return nullptr;
    return P<IResetableInStream>(create<CDiskInStream>(uri, shareMode));
}

P<IResetableInStream> CDiskStreamFactory::createResetableInStream(const IURI& uri, int32_t shareMode) {
    return streamOrNotFound(static_cast<IStreamFactory*>(this)->tryCreateResetableInStream(uri, shareMode), uri);
}

P<ISeekableInStream> CDiskStreamFactory::tryCreateSeekableInStream(const IURI& uri, int32_t shareMode) {
    if (!serves(uri))
        return nullptr;
    return P<ISeekableInStream>(create<CDiskInStream>(uri, shareMode));
}

P<ISeekableInStream> CDiskStreamFactory::createSeekableInStream(const IURI& uri, int32_t shareMode) {
    return streamOrNotFound(static_cast<IStreamFactory*>(this)->tryCreateSeekableInStream(uri, shareMode), uri);
}

P<IOutStream> CDiskStreamFactory::tryCreateOutStream(const IURI& uri, int32_t shareMode, int32_t creationMode,
                                                     bool deleteOnClose) {
    if (!serves(uri))
        return nullptr;
    return P<IOutStream>(create<CDiskOutStream>(uri, shareMode, creationMode, deleteOnClose));
}

P<IOutStream> CDiskStreamFactory::createOutStream(const IURI& uri, int32_t shareMode, int32_t creationMode,
                                                  bool deleteOnClose) {
    return streamOrNotFound(
        static_cast<IStreamFactory*>(this)->tryCreateOutStream(uri, shareMode, creationMode, deleteOnClose), uri);
}

P<IResetableOutStream> CDiskStreamFactory::tryCreateResetableOutStream(const IURI& uri, int32_t shareMode,
                                                                       int32_t creationMode, bool deleteOnClose) {
    if (!serves(uri))
        return nullptr;
    return P<IResetableOutStream>(create<CDiskOutStream>(uri, shareMode, creationMode, deleteOnClose));
}

P<IResetableOutStream> CDiskStreamFactory::createResetableOutStream(const IURI& uri, int32_t shareMode,
                                                                    int32_t creationMode, bool deleteOnClose) {
    return streamOrNotFound(static_cast<IStreamFactory*>(this)->tryCreateResetableOutStream(uri, shareMode, creationMode,
                                                                                      deleteOnClose),
                      uri);
}

P<ISeekableOutStream> CDiskStreamFactory::tryCreateSeekableOutStream(const IURI& uri, int32_t shareMode,
                                                                     int32_t creationMode, bool deleteOnClose) {
    if (!serves(uri))
        return nullptr;
    return P<ISeekableOutStream>(create<CDiskOutStream>(uri, shareMode, creationMode, deleteOnClose));
}

P<ISeekableOutStream> CDiskStreamFactory::createSeekableOutStream(const IURI& uri, int32_t shareMode,
                                                                  int32_t creationMode, bool deleteOnClose) {
    return streamOrNotFound(static_cast<IStreamFactory*>(this)->tryCreateSeekableOutStream(uri, shareMode, creationMode,
                                                                                     deleteOnClose),
                      uri);
}

P<IIOStream> CDiskStreamFactory::tryCreateIOStream(const IURI& uri, int32_t shareMode, int32_t creationMode,
                                                   bool deleteOnClose) {
    if (!serves(uri))
        return nullptr;
    return P<IIOStream>(create<CDiskIOStream>(uri, shareMode, creationMode, kReadWrite, deleteOnClose));
}

P<IIOStream> CDiskStreamFactory::createIOStream(const IURI& uri, int32_t shareMode, int32_t creationMode,
                                                bool deleteOnClose) {
    return streamOrNotFound(
        static_cast<IStreamFactory*>(this)->tryCreateIOStream(uri, shareMode, creationMode, deleteOnClose), uri);
}

P<IResetableIOStream> CDiskStreamFactory::tryCreateResetableIOStream(const IURI& uri, int32_t shareMode,
                                                                     int32_t creationMode, bool deleteOnClose) {
    if (!serves(uri))
        return nullptr;
    return P<IResetableIOStream>(create<CDiskIOStream>(uri, shareMode, creationMode, kReadWrite, deleteOnClose));
}

P<IResetableIOStream> CDiskStreamFactory::createResetableIOStream(const IURI& uri, int32_t shareMode,
                                                                  int32_t creationMode, bool deleteOnClose) {
    return streamOrNotFound(static_cast<IStreamFactory*>(this)->tryCreateResetableIOStream(uri, shareMode, creationMode,
                                                                                     deleteOnClose),
                      uri);
}

P<ISeekableIOStream> CDiskStreamFactory::tryCreateSeekableIOStream(const IURI& uri, int32_t shareMode,
                                                                   int32_t creationMode, bool deleteOnClose) {
    if (!serves(uri))
        return nullptr;
    return P<ISeekableIOStream>(create<CDiskIOStream>(uri, shareMode, creationMode, kReadWrite, deleteOnClose));
}

P<ISeekableIOStream> CDiskStreamFactory::createSeekableIOStream(const IURI& uri, int32_t shareMode,
                                                                int32_t creationMode, bool deleteOnClose) {
    return streamOrNotFound(static_cast<IStreamFactory*>(this)->tryCreateSeekableIOStream(uri, shareMode, creationMode,
                                                                                    deleteOnClose),
                      uri);
}

}  // namespace zimra::posix
