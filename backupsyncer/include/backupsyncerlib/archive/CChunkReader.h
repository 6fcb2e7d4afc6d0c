// Reads and verifies the self-checking chunks of an archive part from a part stream.
#pragma once

#include "backupsyncerlib/archive/IPartStream.h"

#include <cstdint>
#include <string>

namespace crvarc {

class CChunkReader {
public:
    explicit CChunkReader(IPartStream* source = nullptr) : source_(source) {}

    void attach(IPartStream* source);
    void reset();
    IPartStream* getSource() const { return source_; }

    // False when the source has no byte left: no more chunks.
    bool openChunk();
    void read(void* buffer, std::uint64_t count);
    std::uint32_t readU32();
    std::uint64_t readU64();
    // The bytes arrive in pieces, so a huge length costs memory only as far as data follow.
    std::string readString();
    void skip(std::uint64_t count);
    void seek(std::uint64_t position);
    void closeChunk();
    void readTrailer(char* id, std::uint64_t& length);
    void readTrailerOnly();
    void skipToEnd();
    // 1 found (source left at its header), 0 not found, -1 the source cannot be searched.
    int findChunkBackwards(const char* id);

    const char* getId() const { return id_; }
    bool isId(const char* id) const;
    std::uint64_t getLength() const { return length_; }
    std::uint64_t getConsumed() const { return consumed_; }
    std::uint64_t getContentStart() const { return contentStart_; }
    bool isTrailerChecked() const { return trailerChecked_; }
    bool isCrcActive() const { return crcActive_; }

private:
    void readExactly(void* buffer, std::uint64_t count, const char* shortMessage);

    IPartStream* source_;
    char id_[5] = {0, 0, 0, 0, 0};
    std::uint64_t length_ = kUnknown;
    std::uint64_t contentStart_ = kUnknown;
    std::uint64_t consumed_ = 0;
    std::uint32_t crc_ = 0;
    bool crcActive_ = true;
    bool trailerChecked_ = false;
    std::uint8_t scratch_[64] = {};
};

}  // namespace crvarc
