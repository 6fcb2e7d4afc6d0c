// Fuzz target: loads arbitrary bytes as a zip package, walks its file-system view and reads every entry.
#include <cstddef>
#include <cstdint>

#include "zimra/CException.h"
#include "zimra/CMemoryBlock.h"
#include "zimra/CMemoryIOStream.h"
#include "zimra/Create.h"
#include "zimra/archive/zip/CZipFileObjectCursor.h"
#include "zimra/archive/zip/CZipFileSystem.h"
#include "zimra/archive/zip/CZipReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zimra;
    using namespace zimra::archive;
    using namespace zimra::archive::zip;
    if (size > (1u << 20))
        return 0;
    auto memory = create<CMemoryIOStream>(
        P<IMemoryBlock>(create<CMemoryBlock>(static_cast<std::int32_t>(size), data)));
    P<CZipReader> reader = create<CZipReader>();
    try {
        reader->load(P<IInStream>(memory));
    } catch (const CException&) {
        return 0;
    }
    P<IArchiveFileSystem> files = reader->getFileSystem();
    try {
        files->getRoots();
    } catch (const CException&) {
    }
    for (const P<CZipFileObject>& entry : reader->getEntries()) {
        try {
            if (entry->isFolder()) {
                create<CZipFileObjectCursor>(reader, *entry->getURI())->moveNext();
                continue;
            }
            P<IArchiveInStream> in = reader->openEntry(*entry->getURI());
            if (!in)
                continue;
            // Enough to run the inflater and the end checks; a bomb's full size is not the point here.
            char buffer[4096];
            std::int64_t total = 0;
            for (int32_t got; total < (1 << 18) && (got = in->read(buffer, sizeof buffer)) > 0;)
                total += got;
            if (total > entry->getSize())
                __builtin_trap();
        } catch (const CException&) {
        }
    }
    return 0;
}
