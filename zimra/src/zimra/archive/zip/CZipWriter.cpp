// Writing a zip package through minizip into memory, then onto the target stream.
#include "zimra/archive/zip/CZipWriter.h"

#include <minizip/zip.h>
#include <zlib.h>

#include <ctime>
#include <memory>
#include <string>

#include "zimra/MessageText.h"
#include "zimra/CDateTime.h"
#include "zimra/CGlobalObjFactory.h"
#include "zimra/Create.h"
#include "zimra/IStreamManager.h"
#include "zimra/archive/CArchiveException.h"

namespace zimra::archive::zip {

namespace zip_writer {

constexpr uLong kUtf8NameFlag = 0x800;
constexpr int32_t kCopyPiece = 64 * 1024;
// The name length field of a zip entry is 16 bits wide.
constexpr size_t kMaxNameBytes = 0xFFFF;
// The larger sizes need the Zip64 records, which older readers lack; they are written only when needed.
constexpr int64_t kZip64Threshold = 0xFFFFFFFFLL;

// The extended timestamp field (tag 0x5455) with the modification time in Unix seconds, UTC.
std::string extendedTimestamp(int64_t unixSeconds) {
    const auto t = static_cast<uint32_t>(unixSeconds);
    return std::string{0x55, 0x54, 0x05, 0x00, 0x01, static_cast<char>(t & 0xFF), static_cast<char>((t >> 8) & 0xFF),
                       static_cast<char>((t >> 16) & 0xFF), static_cast<char>(t >> 24)};
}

}  // namespace zip_writer

// minizip's file functions over the writer's memory output. No exception may cross into the C library.
struct CZipWriter::Io {
    static voidpf open(voidpf opaque, const void*, int) {
        auto* writer = static_cast<CZipWriter*>(opaque);
        return writer->output ? static_cast<voidpf>(writer) : nullptr;
    }

    static uLong write(voidpf, voidpf stream, const void* buffer, uLong size) {
        auto* writer = static_cast<CZipWriter*>(stream);
        try {
            if (size > 0x7FFFFFFFUL)
                throw CArchiveException(String("block too large"));
            writer->output->writeFully(buffer, static_cast<int32_t>(size));
            return size;
        } catch (...) {
            writer->outputFailed = true;
            return 0;
        }
    }

    static ZPOS64_T tell(voidpf, voidpf stream) {
        return static_cast<ZPOS64_T>(static_cast<CZipWriter*>(stream)->output->getPosition());
    }

    static long seek(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
        CMemoryIOStream& out = *static_cast<CZipWriter*>(stream)->output;
        try {
            const auto signedOffset = static_cast<int64_t>(offset);
            switch (origin) {
                case ZLIB_FILEFUNC_SEEK_SET:
                    out.seek(signedOffset);
                    return 0;
                case ZLIB_FILEFUNC_SEEK_CUR:
                    out.seekRelative(signedOffset);
                    return 0;
                case ZLIB_FILEFUNC_SEEK_END:
                    out.seekFromEnd(signedOffset);
                    return 0;
                default:
                    return -1;
            }
        } catch (...) {
            return -1;
        }
    }

    static int close(voidpf, voidpf) { return 0; }

    static int error(voidpf, voidpf stream) { return static_cast<CZipWriter*>(stream)->outputFailed ? 1 : 0; }
};

CZipWriter::CZipWriter() = default;

CZipWriter::~CZipWriter() = default;

String CZipWriter::getMimeType() { return String("application/zip"); }

void CZipWriter::addStream(const P<IArchiveFileObject>& entry, const P<IInStream>& in) {
    for (auto& existing : entries) {
        if (existing.first.get() == entry.get()) {
            existing.second = in;
            return;
        }
    }
    entries.emplace_back(entry, in);
}

void CZipWriter::addUri(const P<IArchiveFileObject>& entry, const IURI& uri) {
    addStream(entry, get<IStreamManager>()->createInStream(uri, IStreamFactory::kShareRead));
}

void CZipWriter::addEmpty(const P<IArchiveFileObject>& entry) { addStream(entry, create<CMemoryIOStream>()); }

void CZipWriter::write(const P<IOutStream>& out) {
    output = create<CMemoryIOStream>();
    outputFailed = false;
    zlib_filefunc64_def functions{};
    functions.zopen64_file = &Io::open;
    functions.zwrite_file = &Io::write;
    functions.ztell64_file = &Io::tell;
    functions.zseek64_file = &Io::seek;
    functions.zclose_file = &Io::close;
    functions.zerror_file = &Io::error;
    functions.opaque = this;
    zipFile zip = zipOpen2_64(nullptr, APPEND_STATUS_CREATE, nullptr, &functions);
    if (!zip) {
        output = nullptr;
        throw CArchiveException(String("Error creating zip"));
    }
    try {
        for (auto& [entry, in] : entries)
            writeEntry(zip, *entry, *in);
    } catch (...) {
        zipClose(zip, nullptr);
        output = nullptr;
        throw;
    }
    const int closed = zipClose(zip, nullptr);
    P<CMemoryIOStream> finished = std::move(output);
    output = nullptr;
    if (closed != ZIP_OK || outputFailed)
        throw CArchiveException(String("Error writing zip directory"));
    const P<IMemoryBlock> block = finished->getMemoryBlock();
    out->writeFully(block->getData(), block->getSize());
    out->flush();
}

void CZipWriter::writeEntry(void* handle, IArchiveFileObject& entry, IInStream& in) {
    auto zip = static_cast<zipFile>(handle);
    const P<IURI> uri = entry.getURI();
    std::string name = detail::utf8Of(uri->getPath());
    if (!name.empty() && name[0] == '/')
        name.erase(0, 1);
    if (name.empty() || name.size() > zip_writer::kMaxNameBytes)
        throw CArchiveException(String("Invalid zip entry name: '") + uri->getPath() + String("'"));
    const std::string comment = detail::utf8Of(entry.getComment());
    if (comment.size() > zip_writer::kMaxNameBytes)
        throw CArchiveException(String("Zip entry comment too long: '") + uri->getPath() + String("'"));
    const bool folder = name.back() == '/';

    zip_fileinfo info{};
    info.dosDate = static_cast<uLong>(CDateTime::nowLocal().toDosDateTime());
    const std::string extra = zip_writer::extendedTimestamp(static_cast<int64_t>(std::time(nullptr)));
    int64_t size = -1;
    try {
        size = in.getSize();
    } catch (const CException&) {
        size = -1;
    }
    const int zip64 = (size < 0 || size >= zip_writer::kZip64Threshold) ? 1 : 0;
    const auto fail = [&](const char* what) {
        throw CArchiveException(String(what) + String(" '") + fromUTF8(std::string_view(name)) + String("'"));
    };
    if (zipOpenNewFileInZip4_64(zip, name.c_str(), &info, extra.data(), static_cast<uInt>(extra.size()),
                                extra.data(), static_cast<uInt>(extra.size()),
                                comment.empty() ? nullptr : comment.c_str(), folder ? 0 : Z_DEFLATED,
                                folder ? 0 : 9, 0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0, 0,
                                zip_writer::kUtf8NameFlag, zip64) != ZIP_OK)
        fail("Error adding zip entry");
    std::unique_ptr<char[]> buffer(new char[zip_writer::kCopyPiece]);
    for (;;) {
        const int32_t got = in.read(buffer.get(), zip_writer::kCopyPiece);
        if (got < 0)
            fail("Error reading the content of zip entry");
        if (got == 0)
            break;
        if (zipWriteInFileInZip(zip, buffer.get(), static_cast<unsigned>(got)) != ZIP_OK)
            fail("Error writing zip entry");
    }
    if (zipCloseFileInZip(zip) != ZIP_OK)
        fail("Error closing zip entry");
}

void CZipWriter::writeToUri(const IURI& uri) {
    write(get<IStreamManager>()->createOutStream(uri, IStreamFactory::kShareExclusive, IStreamFactory::kCreateAlways,
                                                 false));
}

}  // namespace zimra::archive::zip
