// A chunk file: an 8-byte magic and the content size, followed by the top-level chunks.
#pragma once

#include <string>

#include "zimra/chf/CChunkIterator.h"

namespace chf {

class CChunkFile : public CChunkIterator {
public:
    // Writes the magic (at most 8 characters, 0-padded) and a zero content size at the
    // stream's position and returns a file with no chunks; the caller owns one reference.
    static CChunkFile* create(IStream* stream, const char* magic);
    // Reads the header at the stream's position. Raises when the content size claims
    // more bytes than the stream holds.
    static CChunkFile* open(IStream* stream);

    std::string getMagic() const;

protected:
    ~CChunkFile() override = default;

private:
    CChunkFile(IStream* stream, std::uint64_t start, std::uint64_t size, const char (&magic)[8]);

    char magic_[9] = {};
};

}  // namespace chf
