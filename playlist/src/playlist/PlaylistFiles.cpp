// Bytes, texts and numbers as the playlist and CUE formats read and write them.
#include "PlaylistFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <cmath>
#include <limits>

#include "zimra/CFileError.h"
#include "zimra/CGlobalObjFactory.h"
#include "zimra/CMemoryBlock.h"
#include "zimra/CMemoryIOStream.h"
#include "zimra/CTextFileReader.h"
#include "zimra/Create.h"
#include "zimra/IInStream.h"
#include "zimra/IOutStream.h"
#include "zimra/IPathes.h"
#include "zimra/IStreamManager.h"
#include "zimra/IString.h"
#include "zimra/StringConversion.h"

namespace playlist::files {

std::string utf8(const zimra::String& text) {
    if (text->isNull())
        return {};
    zimra::String bytes = zimra::toUTF8(text);
    return std::string(reinterpret_cast<const char*>(bytes->getData()),
                       static_cast<std::size_t>(bytes->getByteLength()));
}

std::string validUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
        bool good = length != 0 && i + length <= bytes.size();
        std::uint32_t cp = length == 1 ? lead : length == 2 ? (lead & 0x1F) : length == 3 ? (lead & 0x0F) : (lead & 0x07);
        for (std::size_t k = 1; good && k < length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            good = (next & 0xC0) == 0x80;
            cp = (cp << 6) | (next & 0x3F);
        }
        // Shortest forms only, no surrogates, nothing beyond U+10FFFF.
        if (good && ((length == 2 && cp < 0x80) || (length == 3 && cp < 0x800) || (length == 4 && cp < 0x10000) ||
                     (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF))
            good = false;
        if (good) {
            out.append(bytes.substr(i, length));
            i += length;
        } else {
            out += "\xEF\xBF\xBD";
            ++i;
        }
    }
    return out;
}

zimra::String text(std::string_view utf8Text) {
    return zimra::fromUTF8(validUtf8(utf8Text));
}

std::string readBytes(const zimra::IURI& uri) {
    zimra::P<zimra::IInStream> in = zimra::get<zimra::IStreamManager>()->createInStream(uri, 1);
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const std::int32_t n = in->read(buffer, sizeof buffer);
        if (n <= 0)
            break;
        bytes.append(buffer, static_cast<std::size_t>(n));
        if (static_cast<std::int64_t>(bytes.size()) > kLargestFile) {
            in->close();
            throw zimra::CFileError(zimra::String("File too large for a playlist"), &uri);
        }
    }
    in->close();
    return bytes;
}

std::string decodeText(const std::string& bytes, bool codePage) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const int32_t mark =
        zimra::CTextFileReader::detectByteOrderMark(data, static_cast<int32_t>(std::min<std::size_t>(bytes.size(), 4)));
    if (mark == zimra::CTextFileReader::kNoMark && codePage)
        return utf8(zimra::fromCodePage(bytes.data(), static_cast<int32_t>(bytes.size())));
    if (mark == zimra::CTextFileReader::kNoMark)
        return validUtf8(bytes);
    auto block = zimra::create<zimra::CMemoryBlock>(static_cast<int32_t>(bytes.size()), bytes.data());
    auto stream = zimra::create<zimra::CMemoryIOStream>(zimra::P<zimra::IMemoryBlock>(block));
    auto reader = zimra::create<zimra::CTextFileReader>(zimra::P<zimra::IInStream>(stream),
                                                        zimra::CTextFileReader::kEncodingUtf8);
    return utf8(reader->getText());
}

std::vector<std::string> splitLines(std::string_view textView) {
    std::vector<std::string> lines;
    std::string line;
    for (char c : textView) {
        if (c == '\n') {
            lines.push_back(std::move(line));
            line.clear();
        } else if (c != '\r') {
            line.push_back(c);
        }
    }
    if (!line.empty())
        lines.push_back(std::move(line));
    return lines;
}

bool toCodePage(const std::string& utf8Text, std::string& out) {
    zimra::String encoded = zimra::toCodePage(text(utf8Text));
    out.assign(reinterpret_cast<const char*>(encoded->getData()), static_cast<std::size_t>(encoded->getByteLength()));
    return utf8(zimra::fromCodePage(out.data(), static_cast<int32_t>(out.size()))) == utf8Text;
}

namespace {

[[noreturn]] void writeFailed(const zimra::IURI& target, int error) {
    throw zimra::CFileError(zimra::String("Cannot write the file: ") + text(std::string(strerror(error))),
                            &target);
}

bool writeAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

void replaceFile(const zimra::IURI& target, const std::string& bytes) {
    zimra::String pathText = target.isScheme(zimra::String("file")) || target.isRelative()
                                 ? zimra::get<zimra::IPathes>()->uriToPath(target, false)
                                 : zimra::String();
    if (pathText->isNull()) {
        // No local file to rename over: the stream's own file system decides how it is written.
        zimra::P<zimra::IOutStream> out =
            zimra::get<zimra::IStreamManager>()->createOutStream(target, 0, 2, false);
        out->writeFully(bytes.data(), static_cast<int32_t>(bytes.size()));
        out->flush();
        out->close();
        return;
    }
    const std::string path = utf8(pathText);
    std::string temporary = path + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        writeFailed(target, errno);
    int error = 0;
    if (!writeAll(fd, bytes) || ::fsync(fd) != 0)
        error = errno;
    // A new file gets the usual mode of files the user makes, not mkstemp's private one.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && ::rename(temporary.c_str(), path.c_str()) != 0)
        error = errno;
    if (error != 0) {
        ::unlink(temporary.c_str());
        writeFailed(target, error);
    }
}

std::string oneLine(std::string textValue) {
    for (char& c : textValue)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = ' ';
    return textValue;
}

bool hasLineBreak(std::string_view textView) {
    return textView.find_first_of("\r\n") != std::string_view::npos;
}

std::int64_t roundWhole(double value) {
    if (!std::isfinite(value))
        return 0;
    const double rounded = std::round(value);
    if (rounded >= 9.2e18)
        return std::numeric_limits<std::int64_t>::max();
    if (rounded <= -9.2e18)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(rounded);
}

std::string wholeText(std::int64_t value) {
    return std::to_string(value);
}

double parseNumber(std::string_view textView, double fallback) {
    if (textView.empty())
        return fallback;
    const char* begin = textView.data();
    const char* end = begin + textView.size();
    if (*begin == '+')
        ++begin;
    double value = 0.0;
    const auto [stop, error] = std::from_chars(begin, end, value);
    if (error != std::errc() || stop != end || !std::isfinite(value))
        return fallback;
    return value;
}

bool startsWith(std::string_view textView, std::string_view prefix) {
    return textView.substr(0, prefix.size()) == prefix;
}

}  // namespace playlist::files

namespace playlist::files {

std::string fallbackTitle(const zimra::IURI& location) {
    std::string name = utf8(location.getFileName());
    const std::string extension = utf8(location.getExtension());
    if (!extension.empty() && name.size() >= extension.size())
        name.resize(name.size() - extension.size());
    return name;
}

}  // namespace playlist::files
