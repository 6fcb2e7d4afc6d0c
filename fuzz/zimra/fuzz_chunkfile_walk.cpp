// Fuzz target: opens arbitrary bytes as a chunk file and walks every chunk, reading each payload.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "zimra/chf/CChunkFile.h"
#include "zimra/chf/CChunkFileError.h"
#include "zimra/chf/CMemStream.h"

namespace {

// Any payload may hold sub-chunks, so every one is walked as if it did.
void walk(chf::CChunkIterator* iterator, int depth) {
    iterator->rewind();
    while (iterator->next()) {
        chf::CChunkStream* stream = iterator->openStream();
        try {
            std::vector<unsigned char> payload(static_cast<std::size_t>(stream->getSize()));
            stream->read(payload.data(), static_cast<int>(payload.size()));
        } catch (...) {
            stream->release();
            throw;
        }
        stream->release();
        if (depth < 64) {
            chf::CChunkIterator* inner = iterator->openIterator();
            try {
                walk(inner, depth + 1);
            } catch (...) {
                inner->release();
                throw;
            }
            inner->release();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > (1u << 20))
        return 0;
    auto* stream = new chf::CMemStream();
    try {
        stream->write(data, static_cast<int>(size));
        stream->seek(0);
        chf::CChunkFile* file = chf::CChunkFile::open(stream);
        try {
            walk(file, 0);
        } catch (...) {
            file->release();
            throw;
        }
        file->release();
    } catch (const chf::CChunkFileError&) {
    }
    stream->release();
    return 0;
}
