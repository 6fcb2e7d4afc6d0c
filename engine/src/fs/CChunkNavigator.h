// A stack of open chunks over a chunk file: entering, creating and leaving chunks in order.
#pragma once

#include "zimra/chf/CChunkFile.h"

#include <string>
#include <vector>

namespace fs {

class CChunkNavigator {
public:
    // The bottom frame stands for the file; the navigator takes a reference of its own.
    explicit CChunkNavigator(chf::CChunkFile* file);
    ~CChunkNavigator();
    CChunkNavigator(const CChunkNavigator&) = delete;
    CChunkNavigator& operator=(const CChunkNavigator&) = delete;

    // A new chunk at the end of the current one, entered.
    void beginChunk(const char (&id)[5]);
    // Enters the next chunk inside the current one; false when there is none.
    bool nextChunk();
    // Enters the next chunk when it has this identifier; false otherwise, nothing entered (the chunk
    // looked at is then the current one of its parent).
    bool findChunk(const char (&id)[5]);
    bool checkChunk(const char (&id)[5]) const;
    void leave();
    void leaveAll();
    // The current chunk's payload.
    chf::CChunkIterator& current() { return *m_frames.back().chunk; }
    std::size_t depth() const { return m_frames.size(); }

private:
    struct Frame {
        chf::CChunkIterator* chunk;
        chf::ChunkId id;
    };
    std::vector<Frame> m_frames;
};

}  // namespace fs
