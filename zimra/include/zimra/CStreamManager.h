// The process-wide stream manager: turns a URI into a stream through the first factory that serves it.
#pragma once

#include "zimra/CObject.h"
#include "zimra/IMutex.h"
#include "zimra/IStreamManager.h"
#include "zimra/TSimpleArray.h"

namespace zimra {

// Which factory serves a URI is decided anew on every request: the factories are asked in registration
// order, and the first stream made ends the search. A factory's error ends it too and reaches the caller.
// Requests and registration run under one re-entrant mutex, so a factory may open streams through the
// manager on its own thread; only the factories registered when a search starts are asked.
class CStreamManager : public CObject, public virtual IStreamManager {
public:
    CStreamManager();
    ~CStreamManager() override;
    CStreamManager(const CStreamManager&) = delete;
    CStreamManager& operator=(const CStreamManager&) = delete;

    // A null factory is refused with CInvalidArgError.
    void addStreamFactory(IStreamFactory* factory) override;
    void removeStreamFactory(const IStreamFactory* factory) override;

    // The create forms never call a factory's own create form: each asks the manager's tryCreate form and
    // throws CFileNotFoundError for the URI when no factory made a stream.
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

private:
    template <class Stream, class... Args>
    P<Stream> search(P<Stream> (IStreamFactory::*make)(const IURI&, Args...), const IURI& uri, Args... args);

    P<IMutex> mutex;
    TCleaningSimpleArray<P<IStreamFactory>> factories;
};

}  // namespace zimra
