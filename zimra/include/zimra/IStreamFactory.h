// Makers of streams for URIs: one factory knows one kind of URI (files on disk, device files, ...).
#pragma once

#include <cstdint>

#include "zimra/CFileNotFoundError.h"
#include "zimra/IBase.h"
#include "zimra/IIOStream.h"
#include "zimra/IInStream.h"
#include "zimra/IOutStream.h"
#include "zimra/IResetableIOStream.h"
#include "zimra/IResetableInStream.h"
#include "zimra/IResetableOutStream.h"
#include "zimra/ISeekableIOStream.h"
#include "zimra/ISeekableInStream.h"
#include "zimra/ISeekableOutStream.h"
#include "zimra/IURI.h"
#include "zimra/P.h"

namespace zimra {

// Each stream kind comes as a pair: the tryCreate form answers null when the factory does not serve the
// URI, the create form throws instead (CFileNotFoundError for the URI). A factory that serves the URI but
// fails throws its own error from either form.
//
// The options as the disk factory reads them: shareMode 0 no sharing, 1 others may read, 2 others may read
// and write; creationMode 1 open an existing file, 2 create or truncate, 3 open or create; deleteOnClose
// removes the file when the stream closes.
class IStreamFactory : public virtual IBase {
public:
    static constexpr int32_t kShareExclusive = 0;
    static constexpr int32_t kShareRead = 1;
    static constexpr int32_t kShareReadWrite = 2;
    static constexpr int32_t kOpenExisting = 1;
    static constexpr int32_t kCreateAlways = 2;
    static constexpr int32_t kOpenAlways = 3;

    virtual P<IInStream> tryCreateInStream(const IURI& uri, int32_t shareMode) = 0;
    virtual P<IInStream> createInStream(const IURI& uri, int32_t shareMode) = 0;
    virtual P<IResetableInStream> tryCreateResetableInStream(const IURI& uri, int32_t shareMode) = 0;
    virtual P<IResetableInStream> createResetableInStream(const IURI& uri, int32_t shareMode) = 0;
    virtual P<ISeekableInStream> tryCreateSeekableInStream(const IURI& uri, int32_t shareMode) = 0;
    virtual P<ISeekableInStream> createSeekableInStream(const IURI& uri, int32_t shareMode) = 0;

    virtual P<IOutStream> tryCreateOutStream(const IURI& uri, int32_t shareMode, int32_t creationMode,
                                             bool deleteOnClose) = 0;
    virtual P<IOutStream> createOutStream(const IURI& uri, int32_t shareMode, int32_t creationMode,
                                          bool deleteOnClose) = 0;
    virtual P<IResetableOutStream> tryCreateResetableOutStream(const IURI& uri, int32_t shareMode,
                                                               int32_t creationMode, bool deleteOnClose) = 0;
    virtual P<IResetableOutStream> createResetableOutStream(const IURI& uri, int32_t shareMode,
                                                            int32_t creationMode, bool deleteOnClose) = 0;
    virtual P<ISeekableOutStream> tryCreateSeekableOutStream(const IURI& uri, int32_t shareMode,
                                                             int32_t creationMode, bool deleteOnClose) = 0;
    virtual P<ISeekableOutStream> createSeekableOutStream(const IURI& uri, int32_t shareMode,
                                                          int32_t creationMode, bool deleteOnClose) = 0;

    virtual P<IIOStream> tryCreateIOStream(const IURI& uri, int32_t shareMode, int32_t creationMode,
                                           bool deleteOnClose) = 0;
    virtual P<IIOStream> createIOStream(const IURI& uri, int32_t shareMode, int32_t creationMode,
                                        bool deleteOnClose) = 0;
    virtual P<IResetableIOStream> tryCreateResetableIOStream(const IURI& uri, int32_t shareMode,
                                                             int32_t creationMode, bool deleteOnClose) = 0;
    virtual P<IResetableIOStream> createResetableIOStream(const IURI& uri, int32_t shareMode,
                                                          int32_t creationMode, bool deleteOnClose) = 0;
    virtual P<ISeekableIOStream> tryCreateSeekableIOStream(const IURI& uri, int32_t shareMode,
                                                           int32_t creationMode, bool deleteOnClose) = 0;
    virtual P<ISeekableIOStream> createSeekableIOStream(const IURI& uri, int32_t shareMode,
                                                        int32_t creationMode, bool deleteOnClose) = 0;
};

// What a create form answers with the stream its tryCreate form gave: the stream, or CFileNotFoundError
// for the URI when there was none.
template <class Stream>
P<Stream> streamOrNotFound(P<Stream> stream, const IURI& uri) {
    if (!stream)
        throw CFileNotFoundError(&uri);
    return stream;
}

}  // namespace zimra
