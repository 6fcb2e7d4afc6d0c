// Reads a zip package from a seekable framework stream: its entries as file objects, entries as streams.
#pragma once

#include <cstdint>
#include <vector>

#include "zimra/CObject.h"
#include "zimra/ISeekableInStream.h"
#include "zimra/archive/IArchiveReader.h"
#include "zimra/archive/zip/CZipFileObject.h"

namespace zimra::archive::zip {

class CZipInStream;

// The package is read through minizip over the framework stream; minizip never touches a file by name.
// Loading checks the directory before it believes it: a package whose directory is cut short, whose entry
// count disagrees with the entries found, whose entries claim more bytes than the package holds or more
// than deflate can produce from them, or whose names leave the archive ("../", absolute paths) is refused
// with CArchiveException, and no entries are kept. Names are UTF-8 when flagged so or valid as such,
// otherwise the old IBM PC code page of zip tools.
//
// One thread at a time: a reader, its file system and its streams share one minizip handle, so opening an
// entry closes the stream opened before it.
class CZipReader : public CObject, public virtual IArchiveReader {
public:
    CZipReader();
    ~CZipReader() override;
    CZipReader(const CZipReader&) = delete;
    CZipReader& operator=(const CZipReader&) = delete;

    bool hasMoreElements() override;
    int32_t getCount() override;
    PC<IBase> nextConst() override;
    void reset() override;
    P<IBase> next() override;

    // CArchiveException "Error loading zip ..." naming the package and the reason.
    void load(const P<IInStream>& in) override;
    void loadUri(const IURI& uri) override;
    String getMimeType() override;
    P<IURI> getSource() override;
    P<IArchiveFileSystem> getFileSystem() override;
    P<IArchiveInStream> openEntry(const IURI& uri) override;

    const std::vector<P<CZipFileObject>>& getEntries() const { return entries; }
    // The text of the source URI; the empty text when the source stream has none.
    String getSourceText() const { return sourceText; }

private:
    friend class CZipInStream;
    struct Io;

    void closeArchive();
    void readCurrentEntry();
    [[noreturn]] void failLoad(const String& reason);

    P<IInStream> sourceStream;
    P<ISeekableInStream> source;
    String sourceText;
    int64_t sourceSize = 0;
    void* archive = nullptr;
    std::vector<P<CZipFileObject>> entries;
    int32_t index = -1;
    // Counts the entry streams opened; a stream whose number is not the latest has lost the handle.
    uint64_t openedStreams = 0;
};

}  // namespace zimra::archive::zip
