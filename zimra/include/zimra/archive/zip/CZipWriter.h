// Writes entries (an archive path plus a content stream) as one zip package.
#pragma once

#include <utility>
#include <vector>

#include "zimra/CObject.h"
#include "zimra/CMemoryIOStream.h"
#include "zimra/archive/IArchiveWriter.h"

namespace zimra::archive::zip {

// Entries are written in the order they were first added, deflated at level 9 (folders stored), with
// UTF-8 names flagged as such, the time of writing as local DOS time plus the extended UTC time field.
// Every minizip result is checked: a failure is thrown as CArchiveException and nothing is written to the
// target. The package is assembled in memory and so must stay below 2 GiB.
class CZipWriter : public CObject, public virtual IArchiveWriter {
public:
    CZipWriter();
    ~CZipWriter() override;
    CZipWriter(const CZipWriter&) = delete;
    CZipWriter& operator=(const CZipWriter&) = delete;

    void write(const P<IOutStream>& out) override;
    void writeToUri(const IURI& uri) override;
    String getMimeType() override;
    void addStream(const P<IArchiveFileObject>& entry, const P<IInStream>& in) override;
    void addUri(const P<IArchiveFileObject>& entry, const IURI& uri) override;
    void addEmpty(const P<IArchiveFileObject>& entry) override;

private:
    struct Io;

    void writeEntry(void* zip, IArchiveFileObject& entry, IInStream& in);

    std::vector<std::pair<P<IArchiveFileObject>, P<IInStream>>> entries;
    P<CMemoryIOStream> output;
    bool outputFailed = false;
};

}  // namespace zimra::archive::zip
