// An entry that a zip reader found.
#include "zimra/archive/zip/CZipFileObject.h"

#include "zimra/CURI.h"
#include "zimra/Create.h"

namespace zimra::archive::zip {

CZipFileObject::CZipFileObject(const String& storedName, const String& comment, int64_t offset, int64_t size,
                               int64_t compressedSize, int64_t time, const String& sourceText)
    : storedName(storedName),
      comment(comment),
      offset(offset),
      size(size),
      compressedSize(compressedSize),
      time(time),
      folder(storedName->endsWith("/")) {
    uri = create<CURI>(String("zipfile"), String("/") + storedName, String(nullptr), String(nullptr),
                       String(nullptr), String("offset=") + String::fromInt(offset),
                       sourceText->isEmpty() ? String(nullptr) : sourceText);
    name = uri->getName();
}

CZipFileObject::~CZipFileObject() = default;

P<IURI> CZipFileObject::getURI() { return uri->clone(); }

String CZipFileObject::getPath() const { return uri->getPath(); }

}  // namespace zimra::archive::zip
