// Reading a zip package through minizip over a seekable framework stream.
#include "zimra/archive/zip/CZipReader.h"

#include <minizip/unzip.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "zimra/CDateTime.h"
#include "zimra/CException.h"
#include "zimra/CGlobalObjFactory.h"
#include "zimra/CURI.h"
#include "zimra/Cast.h"
#include "zimra/Create.h"
#include "zimra/IStreamManager.h"
#include "zimra/StringConversion.h"
#include "zimra/archive/CArchiveException.h"
#include "zimra/archive/zip/CZipFileSystem.h"
#include "zimra/archive/zip/CZipInStream.h"

namespace zimra::archive::zip {

namespace zip_reader {

constexpr uint32_t kUtf8NameFlag = 0x800;
constexpr uint16_t kExtendedTimestampTag = 0x5455;
// Seconds between 1900-01-01 and the Unix epoch.
constexpr int64_t kUnixEpochFrom1900 = 2208988800LL;
// Deflate cannot expand data by more than about 1032:1; a directory claiming more is damaged or hostile.
constexpr uint64_t kMaxDeflateRatio = 1032;

constexpr char16_t kCodePage437High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
    0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320,
    0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};

bool isValidUtf8(const std::string& bytes) {
    size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        int more;
        uint32_t cp;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            more = 1;
            cp = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            more = 2;
            cp = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            more = 3;
            cp = lead & 0x07;
        } else {
            return false;
        }
        if (i + static_cast<size_t>(more) >= bytes.size())
            return false;
        for (int k = 1; k <= more; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + static_cast<size_t>(k)]);
            if ((next & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (next & 0x3F);
        }
        if ((more == 2 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
            (more == 3 && (cp < 0x10000 || cp > 0x10FFFF)))
            return false;
        i += static_cast<size_t>(more) + 1;
    }
    return true;
}

String decodeName(const std::string& bytes, bool flaggedUtf8) {
    if (flaggedUtf8 || isValidUtf8(bytes))
        return fromUTF8(std::string_view(bytes));
    std::u16string text;
    text.reserve(bytes.size());
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        text += byte < 0x80 ? static_cast<char16_t>(byte) : kCodePage437High[byte - 0x80];
    }
    return fromWChar(text.data(), static_cast<int32_t>(text.size()));
}

// minizip takes a directory found at offset 0 for none, so the package that holds nothing but its end
// record (22 bytes and an optional comment) is recognised here.
bool isEmptyPackage(ISeekableInStream& in, int64_t size) {
    if (size < 22 || size > 22 + 0xFFFF)
        return false;
    unsigned char record[22];
    try {
        in.seek(0);
        in.readFully(record, sizeof record);
    } catch (const CException&) {
        return false;
    }
    static const unsigned char kEmpty[20] = {'P', 'K', 5, 6};
    const auto commentLength = static_cast<int64_t>(record[20] | (record[21] << 8));
    return std::memcmp(record, kEmpty, sizeof kEmpty) == 0 && size == 22 + commentLength;
}

// A name that would leave the folder the package is unpacked into.
bool isUnsafeName(const std::string& name) {
    if (name.empty() || name.find('\0') != std::string::npos)
        return true;
    if (name[0] == '/' || name[0] == '\\')
        return true;
    if (name.size() >= 2 && name[1] == ':')
        return true;
    size_t start = 0;
    while (start <= name.size()) {
        const size_t end = name.find_first_of("/\\", start);
        const std::string segment = name.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (segment == "..")
            return true;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return false;
}

// The modification time of an extended timestamp field (Unix seconds, UTC), when the extra data has one.
bool findExtendedTime(const std::string& extra, int64_t& unixSeconds) {
    size_t at = 0;
    while (at + 4 <= extra.size()) {
        const auto byteAt = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(extra[i])); };
        const uint16_t tag = static_cast<uint16_t>(byteAt(at) | (byteAt(at + 1) << 8));
        const size_t length = byteAt(at + 2) | (byteAt(at + 3) << 8);
        const size_t body = at + 4;
        if (body + length > extra.size())
            return false;
        if (tag == kExtendedTimestampTag && length >= 5 && (byteAt(body) & 1) != 0) {
            const uint32_t raw = byteAt(body + 1) | (byteAt(body + 2) << 8) | (byteAt(body + 3) << 16) |
                                 (byteAt(body + 4) << 24);
            unixSeconds = static_cast<int32_t>(raw);
            return true;
        }
        at = body + length;
    }
    return false;
}

}  // namespace zip_reader

// minizip's file functions over the reader's source stream. No exception may cross into the C library.
struct CZipReader::Io {
    static voidpf open(voidpf opaque, const void*, int) {
        auto* reader = static_cast<CZipReader*>(opaque);
        return reader->source ? static_cast<voidpf>(reader->source.get()) : nullptr;
    }

    static uLong read(voidpf, voidpf stream, void* buffer, uLong size) {
        auto* in = static_cast<ISeekableInStream*>(stream);
        uLong done = 0;
        try {
            while (done < size) {
                const uLong left = size - done;
                const int32_t piece = left > 0x40000000UL ? 0x40000000 : static_cast<int32_t>(left);
                const int32_t got = in->read(static_cast<char*>(buffer) + done, piece);
                if (got <= 0)
                    break;
                done += static_cast<uLong>(got);
            }
        } catch (...) {
            return done;
        }
        return done;
    }

    static ZPOS64_T tell(voidpf, voidpf stream) {
        try {
            return static_cast<ZPOS64_T>(static_cast<ISeekableInStream*>(stream)->getPosition());
        } catch (...) {
            return static_cast<ZPOS64_T>(-1);
        }
    }

    static long seek(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
        auto* in = static_cast<ISeekableInStream*>(stream);
        try {
            const auto signedOffset = static_cast<int64_t>(offset);
            switch (origin) {
                case ZLIB_FILEFUNC_SEEK_SET:
                    in->seek(signedOffset);
                    return 0;
                case ZLIB_FILEFUNC_SEEK_CUR:
                    in->seekRelative(signedOffset);
                    return 0;
                case ZLIB_FILEFUNC_SEEK_END:
                    in->seekFromEnd(signedOffset);
                    return 0;
                default:
                    return -1;
            }
        } catch (...) {
            return -1;
        }
    }

    // The reader closes its source itself, so that a package minizip refused can still be looked at.
    static int close(voidpf, voidpf) { return 0; }

    static int error(voidpf, voidpf) { return 0; }
};

CZipReader::CZipReader() = default;

CZipReader::~CZipReader() {
    closeArchive();
    if (sourceStream) {
        try {
            if (!sourceStream->isClosed())
                sourceStream->close();
        } catch (const CException&) {
            // Nothing is left to tell; the stream goes with its last reference.
        }
    }
}

void CZipReader::closeArchive() {
    if (archive) {
        unzClose(static_cast<unzFile>(archive));
        archive = nullptr;
    }
    ++openedStreams;
}

bool CZipReader::hasMoreElements() { return index + 1 < static_cast<int32_t>(entries.size()); }

int32_t CZipReader::getCount() { return static_cast<int32_t>(entries.size()); }

P<IBase> CZipReader::next() {
    if (!hasMoreElements())
        throw CArchiveException(String("No further zip entry"));
    ++index;
    return P<IBase>(static_cast<IArchiveFileObject*>(entries[static_cast<size_t>(index)].get()));
}

PC<IBase> CZipReader::nextConst() { return next(); }

void CZipReader::reset() { index = -1; }

void CZipReader::failLoad(const String& reason) {
    entries.clear();
    index = -1;
    closeArchive();
    const String named = sourceText->isEmpty() ? String("") : String(" '") + sourceText + String("'");
    throw CArchiveException(String("Error loading zip") + named + String(": ") + reason);
}

void CZipReader::load(const P<IInStream>& in) {
    closeArchive();
    entries.clear();
    index = -1;
    sourceStream = in;
    source = P<ISeekableInStream>(cast<ISeekableInStream>(static_cast<IBase*>(in.get())));
    P<IURI> uri = in ? in->getURI() : nullptr;
    sourceText = uri ? uri->toString() : String("");
    if (!in)
        failLoad(String("no stream"));
    if (!source)
        failLoad(String("the stream cannot seek"));
    try {
        sourceSize = source->getSize();
    } catch (const CException&) {
        sourceSize = -1;
    }
    if (sourceSize < 0)
        failLoad(String("the stream has no size"));

    zlib_filefunc64_def functions{};
    functions.zopen64_file = &Io::open;
    functions.zread_file = &Io::read;
    functions.ztell64_file = &Io::tell;
    functions.zseek64_file = &Io::seek;
    functions.zclose_file = &Io::close;
    functions.zerror_file = &Io::error;
    functions.opaque = this;
    archive = unzOpen2_64(nullptr, &functions);
    if (!archive) {
        if (zip_reader::isEmptyPackage(*source, sourceSize))
            return;
        failLoad(String("no zip directory found"));
    }

    unz_global_info64 global{};
    if (unzGetGlobalInfo64(static_cast<unzFile>(archive), &global) != UNZ_OK)
        failLoad(String("the directory cannot be read"));
    int status = unzGoToFirstFile(static_cast<unzFile>(archive));
    while (status == UNZ_OK) {
        readCurrentEntry();
        status = unzGoToNextFile(static_cast<unzFile>(archive));
    }
    if (status != UNZ_END_OF_LIST_OF_FILE)
        failLoad(String("the directory is damaged after ") + String::fromInt(static_cast<int32_t>(entries.size())) +
                 String(" entries"));
    if (entries.size() != global.number_entry)
        failLoad(String("the directory lists ") + String::fromInt(static_cast<int64_t>(global.number_entry)) +
                 String(" entries but holds ") + String::fromInt(static_cast<int32_t>(entries.size())));
}

void CZipReader::readCurrentEntry() {
    unzFile file = static_cast<unzFile>(archive);
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(file, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        failLoad(String("Error getting information of the current file"));
    std::string name(info.size_filename, '\0');
    std::string extra(info.size_file_extra, '\0');
    std::string comment(info.size_file_comment, '\0');
    if (unzGetCurrentFileInfo64(file, &info, name.data(), static_cast<uLong>(name.size()), extra.data(),
                                static_cast<uLong>(extra.size()), comment.data(),
                                static_cast<uLong>(comment.size())) != UNZ_OK)
        failLoad(String("Error getting information of the current file"));

    const bool utf8 = (info.flag & zip_reader::kUtf8NameFlag) != 0;
    const String decodedName = zip_reader::decodeName(name, utf8);
    if (zip_reader::isUnsafeName(name))
        failLoad(String("unsafe entry name '") + decodedName + String("'"));
    if (info.compressed_size > static_cast<uint64_t>(sourceSize))
        failLoad(String("entry '") + decodedName + String("' claims more bytes than the package holds"));
    const uint64_t expandable =
        info.compression_method == 0 ? info.compressed_size : info.compressed_size * zip_reader::kMaxDeflateRatio + 1024;
    if (info.uncompressed_size > expandable)
        failLoad(String("entry '") + decodedName + String("' claims a size its data cannot have"));

    int64_t time;
    int64_t unixSeconds = 0;
    if (zip_reader::findExtendedTime(extra, unixSeconds)) {
        time = (unixSeconds + zip_reader::kUnixEpochFrom1900) * 1000000;
    } else {
        time = CDateTime::fromDosDateTime(static_cast<int64_t>(info.dosDate)).toMicroseconds();
    }
    const auto offset = static_cast<int64_t>(unzGetOffset64(file));
    entries.push_back(create<CZipFileObject>(decodedName, zip_reader::decodeName(comment, utf8), offset,
                                             static_cast<int64_t>(info.uncompressed_size),
                                             static_cast<int64_t>(info.compressed_size), time, sourceText));
}

void CZipReader::loadUri(const IURI& uri) {
    P<IInStream> in;
    try {
        in = get<IStreamManager>()->tryCreateInStream(uri, IStreamFactory::kShareRead);
    } catch (const CException&) {
        in = nullptr;
    }
    if (!in)
        throw CArchiveException(String("Error creating stream for uri: '") + uri.toString() + String(")"));
    load(in);
}

String CZipReader::getMimeType() { return String("application/zip"); }

P<IURI> CZipReader::getSource() { return sourceStream ? sourceStream->getURI() : nullptr; }

P<IArchiveFileSystem> CZipReader::getFileSystem() { return create<CZipFileSystem>(P<CZipReader>(this)); }

P<IArchiveInStream> CZipReader::openEntry(const IURI& uri) {
    if (uri.isEmpty() || uri.isFolderPath())
        return nullptr;
    String path = uri.getPath();
    const StringPos query = path->find("?offset=", 0);
    if (query.index >= 0)
        path = path->slice(StringPos{0, 0}, query);
    for (const P<CZipFileObject>& entry : entries) {
        if (entry->getPath()->compareTo(path.get()) == 0)
            return create<CZipInStream>(P<CZipReader>(this), entry);
    }
    return nullptr;
}

}  // namespace zimra::archive::zip
