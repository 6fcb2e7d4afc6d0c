// Disc-image files.
#include "ImageFiles.h"

#include "MessageTable.h"
#include "vexa/CFileReadStream.h"
#include "vexa/CPtr.h"
#include "vexa/CProperties_Impl.h"
#include "vexa/EngineRoot.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace vexa::lib {

namespace imagefiles {
void put32(unsigned char* at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<unsigned char>(value >> (8 * i));
}
void put64(unsigned char* at, std::uint64_t value) {
    for (int i = 0; i < 8; ++i)
        at[i] = static_cast<unsigned char>(value >> (8 * i));
}
std::uint32_t get32(const unsigned char* at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | at[i];
    return value;
}
std::uint64_t get64(const unsigned char* at) {
    std::uint64_t value = 0;
    for (int i = 7; i >= 0; --i)
        value = (value << 8) | at[i];
    return value;
}

struct FileSink {
    int fd = -1;
    int error = 0;
};

bool writeAll(void* context, const void* data, std::size_t size) {
    auto* sink = static_cast<FileSink*>(context);
    const auto* bytes = static_cast<const unsigned char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(sink->fd, bytes, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            sink->error = errno;
            return false;
        }
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

void reportFileError(CJobFeedback& job, const std::string& path, int error) {
    auto record = CPtr<IProperties>::adopt(NewProperties());
    setText8(record.get(), "FILENAME", path.c_str());
    setInt32(record.get(), "LASTERROR", error);
    job.message(msgid::FileIoError, record.get());
}

std::string baseName(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

std::string lowerExtension(const std::string& path) {
    const std::string name = baseName(path);
    const std::size_t dot = name.rfind('.');
    std::string ext = dot == std::string::npos ? std::string() : name.substr(dot);
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return ext;
}

OpenedImage fail(const std::string& why) {
    OpenedImage opened;
    opened.failure = why;
    return opened;
}

OpenedImage openVexa(const std::string& path) {
    auto file = CPtr<CFileReadStream>::adopt(CFileReadStream::open(path));
    if (!file)
        return fail(std::string("cannot open the file: ") + std::strerror(errno));
    unsigned char header[kVexaHeaderSize];
    if (file->getSize() < kVexaHeaderSize || !file->readExact(header, kVexaHeaderSize))
        return fail("the file is shorter than its header");
    if (std::memcmp(header, "CRVDISC", 8) != 0)
        return fail("the file is not a CRVDISC image");
    if (get32(header + 8) != 1)
        return fail("the image has an unknown version");
    if (get32(header + 12) != kVexaHeaderSize || get32(header + 96) != crc32(header, 96))
        return fail("the image header is damaged");
    const std::uint64_t blocks = get64(header + 24);
    if (blocks == 0 || blocks > file->getSize() / 2048 || file->getSize() - kVexaHeaderSize != blocks * 2048)
        return fail("the image is truncated or has trailing data");
    auto manager = CPtr<IEngineManager>::adopt(globalEngineManager());
    OpenedImage opened;
    opened.discType = static_cast<std::int32_t>(get32(header + 16));
    opened.stream = manager->createSubStream(file.get(), kVexaHeaderSize, blocks * 2048, nullptr);
    if (!opened.stream)
        return fail("the image cannot be read");
    return opened;
}

OpenedImage openRaw(const std::string& path) {
    auto file = CPtr<CFileReadStream>::adopt(CFileReadStream::open(path));
    if (!file)
        return fail(std::string("cannot open the file: ") + std::strerror(errno));
    if (file->getSize() == 0 || file->getSize() % 2048 != 0)
        return fail("the image is not a whole number of 2048-byte blocks");
    OpenedImage opened;
    opened.stream = file.detach();
    return opened;
}

// The one data track of 2048-byte blocks that the engine writes; other layouts are refused.
OpenedImage openCue(const std::string& path) {
    std::ifstream in(path);
    if (!in)
        return fail(std::string("cannot open the file: ") + std::strerror(errno));
    std::string line;
    std::string binary;
    int tracks = 0;
    bool mode1 = false;
    std::size_t lines = 0;
    while (std::getline(in, line)) {
        if (++lines > 10000 || line.size() > 4096)
            return fail("the CUE sheet is too long");
        std::istringstream words(line);
        std::string word;
        words >> word;
        for (char& c : word)
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
        if (word == "FILE") {
            const std::size_t open = line.find('"');
            const std::size_t close = open == std::string::npos ? open : line.find('"', open + 1);
            if (close == std::string::npos || !binary.empty())
                return fail("the CUE sheet names no single data file");
            binary = line.substr(open + 1, close - open - 1);
            if (binary.empty() || binary.find('/') != std::string::npos)
                return fail("the CUE sheet names a data file outside its folder");
        } else if (word == "TRACK") {
            std::string number;
            std::string mode;
            words >> number >> mode;
            ++tracks;
            mode1 = mode == "MODE1/2048";
        }
    }
    if (binary.empty() || tracks != 1 || !mode1)
        return fail("only CUE sheets of one MODE1/2048 track are read");
    const std::size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    return openRaw(folder + binary);
}
}  // namespace imagefiles

std::uint32_t crc32(const void* data, std::size_t size) {
    static std::uint32_t table[256];
    static const bool ready = [] {
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[i] = c;
        }
        return true;
    }();
    (void)ready;
    std::uint32_t crc = 0xFFFFFFFFu;
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i)
        crc = table[(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

bool saveImageFile(IReadStream* image, const std::string& path, ImageFormat format, std::int32_t discType,
                   const std::string& label, CJobFeedback& job) {
    using namespace imagefiles;
    if (!image) {
        job.message(-35);
        return false;
    }
    std::string dataPath = path;
    if (format == ImageFormat::CueBin) {
        const std::size_t dot = path.rfind('.');
        const std::size_t slash = path.find_last_of('/');
        dataPath = (dot != std::string::npos && (slash == std::string::npos || dot > slash) ? path.substr(0, dot) : path) + ".bin";
    }
    const std::string temporary = dataPath + ".partial";
    FileSink sink;
    sink.fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (sink.fd < 0) {
        reportFileError(job, temporary, errno);
        return false;
    }
    bool ok = true;
    if (format == ImageFormat::Vexa) {
        unsigned char header[kVexaHeaderSize] = {};
        std::memcpy(header, "CRVDISC", 8);
        put32(header + 8, 1);
        put32(header + 12, kVexaHeaderSize);
        put32(header + 16, static_cast<std::uint32_t>(discType));
        put64(header + 24, image->getSize() / 2048);
        std::strncpy(reinterpret_cast<char*>(header + 32), label.c_str(), 63);
        put32(header + 96, crc32(header, 96));
        ok = writeAll(&sink, header, sizeof header);
    }
    CStreamPump pump(job, progresskind::SaveImage, abortkind::Write);
    const CStreamPump::Result result = ok ? pump.run(image, writeAll, &sink) : CStreamPump::Result::SinkFailed;
    if (result == CStreamPump::Result::Done && (::fsync(sink.fd) != 0))
        sink.error = errno;
    if (::close(sink.fd) != 0 && sink.error == 0 && result == CStreamPump::Result::Done)
        sink.error = errno;
    if (result != CStreamPump::Result::Done || sink.error != 0) {
        ::unlink(temporary.c_str());
        if (result == CStreamPump::Result::Aborted)
            job.message(msgid::UserAbort);
        else if (result == CStreamPump::Result::ReadFailed)
            job.message(-302);
        else
            reportFileError(job, dataPath, sink.error ? sink.error : EIO);
        return false;
    }
    if (format == ImageFormat::CueBin) {
        const std::string cue = "FILE \"" + baseName(dataPath) + "\" BINARY\r\n  TRACK 01 MODE1/2048\r\n    INDEX 01 00:00:00\r\n";
        const std::string cueTemporary = path + ".partial";
        std::ofstream out(cueTemporary, std::ios::binary | std::ios::trunc);
        out << cue;
        out.close();
        if (!out) {
            ::unlink(temporary.c_str());
            ::unlink(cueTemporary.c_str());
            reportFileError(job, path, EIO);
            return false;
        }
        if (::rename(temporary.c_str(), dataPath.c_str()) != 0 || ::rename(cueTemporary.c_str(), path.c_str()) != 0) {
            const int error = errno;
            ::unlink(temporary.c_str());
            ::unlink(cueTemporary.c_str());
            reportFileError(job, path, error);
            return false;
        }
        return true;
    }
    if (::rename(temporary.c_str(), dataPath.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        reportFileError(job, dataPath, error);
        return false;
    }
    return true;
}

OpenedImage openImageFile(const std::string& path) {
    using namespace imagefiles;
    const std::string ext = lowerExtension(path);
    if (ext == ".cue")
        return openCue(path);
    // The own format is told by its magic, whatever the file is called.
    char magic[8] = {};
    {
        std::ifstream in(path, std::ios::binary);
        if (!in)
            return fail(std::string("cannot open the file: ") + std::strerror(errno));
        in.read(magic, sizeof magic);
    }
    if (std::memcmp(magic, "CRVDISC", 8) == 0 || ext == ".crvdisc")
        return openVexa(path);
    return openRaw(path);
}

}  // namespace vexa::lib
