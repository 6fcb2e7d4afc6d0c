// Per-thread scratch blocks, dropped once their thread has ended.
#include "fs/udf/CThreadBlockCache.h"

namespace fs::udf {

namespace threadblockcache {
// Lives as long as its thread: entries keep a weak reference to tell whether the thread still runs.
std::shared_ptr<void> threadToken() {
    thread_local std::shared_ptr<void> token = std::make_shared<char>(0);
    return token;
}
}  // namespace threadblockcache

unsigned char* CThreadBlockCache::block() {
    std::lock_guard<std::mutex> lock(m_lock);
    const std::thread::id self = std::this_thread::get_id();
    auto it = m_entries.find(self);
    if (it == m_entries.end() || it->second.alive.expired()) {
        // A new thread, or a new thread that happens to reuse an ended one's id.
        Entry entry;
        entry.alive = threadblockcache::threadToken();
        entry.buffer.assign(m_blockSize, 0);
        it = m_entries.insert_or_assign(self, std::move(entry)).first;
        sweep();
        it = m_entries.find(self);
    }
    return it->second.buffer.data();
}

void CThreadBlockCache::sweep() {
    if (m_sweep < 0) {
        for (auto it = m_entries.begin(); it != m_entries.end();)
            it = it->second.alive.expired() ? m_entries.erase(it) : std::next(it);
        return;
    }
    for (std::int32_t n = 0; n < m_sweep && !m_entries.empty(); ++n) {
        auto it = m_entries.upper_bound(m_cursor);
        if (it == m_entries.end())
            it = m_entries.begin();
        m_cursor = it->first;
        if (it->second.alive.expired())
            m_entries.erase(it);
    }
}

std::size_t CThreadBlockCache::entryCount() {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_entries.size();
}

}  // namespace fs::udf
