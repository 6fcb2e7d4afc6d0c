// The archive library's one exception type: a code, an ASCII message and a detail value.
#pragma once

#include <cstdint>
#include <exception>
#include <string>

namespace crvarc {

namespace errc {
inline constexpr int CallOutOfOrder = 0;
inline constexpr int InvalidArgument = 1;
inline constexpr int EndOfStream = 2;
inline constexpr int NotSupported = 3;
inline constexpr int UnexpectedEnd = 4;
inline constexpr int InvalidData = 5;
inline constexpr int CannotOpen = 6;
inline constexpr int SeekFailed = 7;
inline constexpr int NoMoreParts = 8;
inline constexpr int NoFileInformation = 9;
inline constexpr int InitFailed = 11;
inline constexpr int CompressionFailed = 12;
inline constexpr int DecompressionFailed = 13;
inline constexpr int WrongPart = 14;
inline constexpr int WrongArchive = 15;
}  // namespace errc

class CError : public std::exception {
public:
    CError(int code, std::string message, std::uint32_t detail = 0)
        : code_(code), message_(std::move(message)), detail_(detail) {}

    int getCode() const { return code_; }
    const char* getMessage() const { return message_.c_str(); }
    std::uint32_t getDetail() const { return detail_; }
    const char* what() const noexcept override { return message_.c_str(); }

private:
    int code_;
    std::string message_;
    std::uint32_t detail_;
};

}  // namespace crvarc
