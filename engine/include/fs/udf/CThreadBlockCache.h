// Scratch blocks for partial-block reads and writes: one per thread, dropped when the thread ends.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace fs::udf {

class CThreadBlockCache {
public:
    // sweep: entries examined after each change, -1 for all.
    CThreadBlockCache(std::size_t blockSize, std::int32_t sweep = -1) : m_blockSize(blockSize), m_sweep(sweep) {}
    // The calling thread's block; valid while the thread lives and the cache exists.
    unsigned char* block();
    std::size_t entryCount();

private:
    struct Entry {
        std::weak_ptr<void> alive;  // expires when the thread ends
        std::vector<unsigned char> buffer;
    };
    void sweep();

    std::size_t m_blockSize;
    std::int32_t m_sweep;
    std::mutex m_lock;
    std::map<std::thread::id, Entry> m_entries;
    std::thread::id m_cursor;
};

}  // namespace fs::udf
