// The one failure the chunk-file library raises: plain, carrying neither a code nor a message.
#pragma once

#include <exception>

namespace chf {

class CChunkFileError : public std::exception {
public:
    const char* what() const noexcept override { return "chunk file failure"; }
};

}  // namespace chf
