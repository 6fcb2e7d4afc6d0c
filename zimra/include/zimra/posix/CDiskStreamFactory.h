// The stream factory of local files: disk streams for "file" URIs and URIs without a scheme.
#pragma once

#include <cstdint>

#include "zimra/CObject.h"
#include "zimra/IStreamFactory.h"

namespace zimra::posix {

// The tryCreate forms answer null for a URI of any other scheme; for the URIs it serves a factory makes
// the stream, whose opening errors (missing file, no rights, unknown mode) reach the caller from either
// form. Input streams read an existing file; output streams write; read-write streams always open for
// both, whatever interface the caller holds.
class CDiskStreamFactory : public CObject, public virtual IStreamFactory {
public:
    P<IInStream> tryCreateInStream(const IURI& uri, int32_t shareMode) override;
    P<IInStream> createInStream(const IURI& uri, int32_t shareMode) override;
    P<IResetableInStream> tryCreateResetableInStream(const IURI& uri, int32_t shareMode) override;
    P<IResetableInStream> createResetableInStream(const IURI& uri, int32_t shareMode) override;
    P<ISeekableInStream> tryCreateSeekableInStream(const IURI& uri, int32_t shareMode) override;
    P<ISeekableInStream> createSeekableInStream(const IURI& uri, int32_t shareMode) override;

    P<IOutStream> tryCreateOutStream(const IURI& uri, int32_t shareMode, int32_t creationMode,
                                     bool deleteOnClose) override;
    P<IOutStream> createOutStream(const IURI& uri, int32_t shareMode, int32_t creationMode,
                                  bool deleteOnClose) override;
    P<IResetableOutStream> tryCreateResetableOutStream(const IURI& uri, int32_t shareMode, int32_t creationMode,
                                                       bool deleteOnClose) override;
    P<IResetableOutStream> createResetableOutStream(const IURI& uri, int32_t shareMode, int32_t creationMode,
                                                    bool deleteOnClose) override;
    P<ISeekableOutStream> tryCreateSeekableOutStream(const IURI& uri, int32_t shareMode, int32_t creationMode,
                                                     bool deleteOnClose) override;
    P<ISeekableOutStream> createSeekableOutStream(const IURI& uri, int32_t shareMode, int32_t creationMode,
                                                  bool deleteOnClose) override;

    P<IIOStream> tryCreateIOStream(const IURI& uri, int32_t shareMode, int32_t creationMode,
                                   bool deleteOnClose) override;
    P<IIOStream> createIOStream(const IURI& uri, int32_t shareMode, int32_t creationMode,
                                bool deleteOnClose) override;
    P<IResetableIOStream> tryCreateResetableIOStream(const IURI& uri, int32_t shareMode, int32_t creationMode,
                                                     bool deleteOnClose) override;
    P<IResetableIOStream> createResetableIOStream(const IURI& uri, int32_t shareMode, int32_t creationMode,
                                                  bool deleteOnClose) override;
    P<ISeekableIOStream> tryCreateSeekableIOStream(const IURI& uri, int32_t shareMode, int32_t creationMode,
                                                   bool deleteOnClose) override;
    P<ISeekableIOStream> createSeekableIOStream(const IURI& uri, int32_t shareMode, int32_t creationMode,
                                                bool deleteOnClose) override;

    // Whether the factory serves the URI: its scheme is "file" in any case, or it has none.
    static bool serves(const IURI& uri);
};

}  // namespace zimra::posix
