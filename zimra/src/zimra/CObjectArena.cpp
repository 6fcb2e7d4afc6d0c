// Blocks of placed objects, each given back when its last object ends.
#include "zimra/CObjectArena.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>

namespace zimra {

namespace {

// The head of every block: how many of its objects have not ended yet.
struct alignas(16) BlockHead {
    std::atomic<int64_t> live;
};

// The count of an open block starts this high, so that objects ending while more may still be placed
// never bring it to zero; retiring the block takes off what was not placed.
constexpr int64_t kOpenCount = int64_t{1} << 40;

void endObjects(unsigned char* block, int64_t ended) noexcept {
    auto* head = reinterpret_cast<BlockHead*>(block);
    if (head->live.fetch_sub(ended, std::memory_order_acq_rel) == ended) {
        head->~BlockHead();
        std::free(block);
    }
}

// A tree is mostly freed in the order it was made, so the objects of one block end one after another. A
// thread counts those ends itself and writes the block's shared count once when it moves on to another
// block, or when the thread ends; at most one block per thread waits so. The count is trivially
// destructible, so that objects freed by static destructors after the thread's own have run still find
// it; those end at once.
struct PendingEnds {
    unsigned char* block = nullptr;
    int64_t ended = 0;
    bool threadEnding = false;
};
thread_local PendingEnds pendingEnds;

void endPending() noexcept {
    PendingEnds& pending = pendingEnds;
    if (pending.block)
        endObjects(pending.block, pending.ended);
    pending.block = nullptr;
    pending.ended = 0;
}

struct PendingEndsAtThreadEnd {
    ~PendingEndsAtThreadEnd() {
        pendingEnds.threadEnding = true;
        endPending();
    }
};

}  // namespace

void* CObjectArena::allocate(size_t bytes) noexcept {
    bytes = roundUp(std::max<size_t>(bytes, 1));
    if (bytes > kLargestPlaced)
        return nullptr;
    if (!block || size - used < bytes) {
        retire();
        const size_t blockBytes = std::max(nextBlockBytes, sizeof(BlockHead) + bytes);
        void* fresh = std::malloc(blockBytes);
        if (!fresh)
            return nullptr;
        block = static_cast<unsigned char*>(fresh);
        new (block) BlockHead{kOpenCount};
        used = sizeof(BlockHead);
        size = blockBytes;
        placed = 0;
        nextBlockBytes = std::min(nextBlockBytes * 2, kLargestBlockBytes);
    }
    void* place = block + used;
    used += bytes;
    return place;
}

void CObjectArena::adopt(CReferencable& object) noexcept {
    object.arenaOffset = static_cast<uint32_t>((reinterpret_cast<unsigned char*>(&object) - block) / kAlignment);
    ++placed;
}

void CObjectArena::retire() noexcept {
    if (block)
        endObjects(block, kOpenCount - placed);
    block = nullptr;
    used = size = 0;
    placed = 0;
}

void CObjectArena::close() noexcept {
    retire();
    nextBlockBytes = kFirstBlockBytes;
}

void CObjectArena::objectEnded(unsigned char* block) noexcept {
    PendingEnds& pending = pendingEnds;
    if (pending.block == block) {
        ++pending.ended;
        return;
    }
    if (pending.threadEnding) {
        endObjects(block, 1);
        return;
    }
    // Registered on the thread's first use, so that what waits is ended with the thread.
    thread_local PendingEndsAtThreadEnd flushAtThreadEnd;
    (void)flushAtThreadEnd;
    endPending();
    pending.block = block;
    pending.ended = 1;
}

void CReferencable::destroyInArena() noexcept {
    unsigned char* const block = reinterpret_cast<unsigned char*>(this) - size_t{arenaOffset} * 8;
    this->~CReferencable();
    CObjectArena::objectEnded(block);
}

}  // namespace zimra
