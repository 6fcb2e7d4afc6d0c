// In-streams on zip entries for any "zipfile" URI; every other kind of stream is refused.
#pragma once

#include "zimra/CObject.h"
#include "zimra/IStreamFactory.h"
#include "zimra/archive/zip/CZipReader.h"

namespace zimra::archive::zip {

// Keeps the reader of the package it opened last (the URI's fragment names the package) and reuses it
// while requests name the same package. Resettable, seekable, output and in-out streams are refused: null
// from the try forms, CError from the create forms.
class CZipStreamFactory : public CObject, public virtual IStreamFactory {
public:
    explicit CZipStreamFactory(const P<CZipReader>& reader = nullptr);
    ~CZipStreamFactory() override;

    P<IInStream> tryCreateInStream(const IURI& uri, int32_t shareMode) override;
    P<IInStream> createInStream(const IURI& uri, int32_t shareMode) override;
    P<IResetableInStream> tryCreateResetableInStream(const IURI&, int32_t) override { return nullptr; }
    P<IResetableInStream> createResetableInStream(const IURI& uri, int32_t shareMode) override;
    P<ISeekableInStream> tryCreateSeekableInStream(const IURI&, int32_t) override { return nullptr; }
    P<ISeekableInStream> createSeekableInStream(const IURI& uri, int32_t shareMode) override;
    P<IOutStream> tryCreateOutStream(const IURI&, int32_t, int32_t, bool) override { return nullptr; }
    P<IOutStream> createOutStream(const IURI& uri, int32_t shareMode, int32_t creationMode,
                                  bool deleteOnClose) override;
    P<IResetableOutStream> tryCreateResetableOutStream(const IURI&, int32_t, int32_t, bool) override {
        return nullptr;
    }
    P<IResetableOutStream> createResetableOutStream(const IURI& uri, int32_t shareMode, int32_t creationMode,
                                                    bool deleteOnClose) override;
    P<ISeekableOutStream> tryCreateSeekableOutStream(const IURI&, int32_t, int32_t, bool) override {
        return nullptr;
    }
    P<ISeekableOutStream> createSeekableOutStream(const IURI& uri, int32_t shareMode, int32_t creationMode,
                                                  bool deleteOnClose) override;
    P<IIOStream> tryCreateIOStream(const IURI&, int32_t, int32_t, bool) override { return nullptr; }
    P<IIOStream> createIOStream(const IURI& uri, int32_t shareMode, int32_t creationMode,
                                bool deleteOnClose) override;
    P<IResetableIOStream> tryCreateResetableIOStream(const IURI&, int32_t, int32_t, bool) override {
        return nullptr;
    }
    P<IResetableIOStream> createResetableIOStream(const IURI& uri, int32_t shareMode, int32_t creationMode,
                                                  bool deleteOnClose) override;
    P<ISeekableIOStream> tryCreateSeekableIOStream(const IURI&, int32_t, int32_t, bool) override {
        return nullptr;
    }
    P<ISeekableIOStream> createSeekableIOStream(const IURI& uri, int32_t shareMode, int32_t creationMode,
                                                bool deleteOnClose) override;

    P<CZipReader> getCachedReader() const { return reader; }

private:
    // The cached reader when it was loaded from the package the URI names, else a new one loaded now.
    void readerFor(const IURI& uri);

    P<CZipReader> reader;
};

}  // namespace zimra::archive::zip
