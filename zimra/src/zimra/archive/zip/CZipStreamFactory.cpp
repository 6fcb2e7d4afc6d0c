// Entry streams for "zipfile" URIs, with the package's reader kept between requests.
#include "zimra/archive/zip/CZipStreamFactory.h"

#include "zimra/CError.h"
#include "zimra/CException.h"
#include "zimra/CURI.h"
#include "zimra/Create.h"

namespace zimra::archive::zip {

namespace zip_stream_factory {

[[noreturn]] void refuse(const char* text) { throw CError(String(text), String("")); }

String uriText(const IURI& uri) { return uri.toString(); }

}  // namespace zip_stream_factory

CZipStreamFactory::CZipStreamFactory(const P<CZipReader>& reader) : reader(reader) {}

CZipStreamFactory::~CZipStreamFactory() = default;

void CZipStreamFactory::readerFor(const IURI& uri) {
    if (!uri.isScheme(String("zipfile")) || !uri.hasFragment() || uri.getFragment()->isEmpty())
        throw CException(String("Uri not supported: ") + zip_stream_factory::uriText(uri), String(""));
    const String package = uri.getFragment();
    if (reader && reader->getSourceText()->compareTo(package.get()) == 0)
        return;
    reader = nullptr;
    P<CZipReader> fresh = create<CZipReader>();
    fresh->loadUri(CURI(package));
    reader = fresh;
}

P<IInStream> CZipStreamFactory::tryCreateInStream(const IURI& uri, int32_t) {
    if (!uri.isScheme(String("zipfile")))
        return nullptr;
    try {
        readerFor(uri);
    } catch (const CException&) {
        reader = nullptr;
        return nullptr;
    }
    if (!reader || uri.isFolderPath())
        return nullptr;
    return reader->openEntry(uri);
}

P<IInStream> CZipStreamFactory::createInStream(const IURI& uri, int32_t) {
    if (!uri.isScheme(String("zipfile")))
        throw CException(String("Uri not supported: ") + zip_stream_factory::uriText(uri), String(""));
    try {
        readerFor(uri);
    } catch (const CException&) {
        reader = nullptr;
        throw;
    }
    if (uri.isFolderPath())
        throw CException(String("Zip InStream could not be created for folders."), String(""));
    P<IInStream> stream = reader->openEntry(uri);
    if (!stream)
        throw CException(String("No entry of the zip package for Uri: ") + zip_stream_factory::uriText(uri),
                         String(""));
    return stream;
}

P<IResetableInStream> CZipStreamFactory::createResetableInStream(const IURI&, int32_t) {
    zip_stream_factory::refuse("Zip InStreams are not resetable");
}

P<ISeekableInStream> CZipStreamFactory::createSeekableInStream(const IURI&, int32_t) {
    zip_stream_factory::refuse("Zip InStreams are not seekable");
}

P<IOutStream> CZipStreamFactory::createOutStream(const IURI&, int32_t, int32_t, bool) {
    zip_stream_factory::refuse("Zip OutStreams could not be created");
}

P<IResetableOutStream> CZipStreamFactory::createResetableOutStream(const IURI&, int32_t, int32_t, bool) {
    zip_stream_factory::refuse("Zip OutStreams could not be created");
}

P<ISeekableOutStream> CZipStreamFactory::createSeekableOutStream(const IURI&, int32_t, int32_t, bool) {
    zip_stream_factory::refuse("Zip OutStreams could not be created");
}

P<IIOStream> CZipStreamFactory::createIOStream(const IURI&, int32_t, int32_t, bool) {
    zip_stream_factory::refuse("Zip IOStreams could not be created");
}

P<IResetableIOStream> CZipStreamFactory::createResetableIOStream(const IURI&, int32_t, int32_t, bool) {
    zip_stream_factory::refuse("Zip IOStreams could not be created");
}

P<ISeekableIOStream> CZipStreamFactory::createSeekableIOStream(const IURI&, int32_t, int32_t, bool) {
    zip_stream_factory::refuse("Zip IOStreams could not be created");
}

}  // namespace zimra::archive::zip
