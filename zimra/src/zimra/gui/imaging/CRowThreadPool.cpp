// The imaging thread pool: a fixed set of workers that share one job's rows in chunks.
#include "CRowThreadPool.h"

#include <algorithm>

namespace zimra::gui {

namespace rowthreadpool {
constexpr int64_t kSerialWork = 1 << 16;  // below this many units a job runs on the caller alone
}

CRowThreadPool::CRowThreadPool() {
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const unsigned extra = std::min(cores, 8u) - 1;
    for (unsigned i = 0; i < extra; ++i)
        workers.emplace_back([this] { work(); });
}

CRowThreadPool::~CRowThreadPool() {
    {
        std::lock_guard lock(stateMutex);
        stopping = true;
    }
    wake.notify_all();
    for (std::thread& worker : workers)
        worker.join();
}

CRowThreadPool& CRowThreadPool::instance() {
    static CRowThreadPool pool;
    return pool;
}

void CRowThreadPool::run(int32_t count, int64_t costPerItem, const std::function<void(int32_t, int32_t)>& body) {
    if (count <= 0)
        return;
    if (count == 1 || static_cast<int64_t>(count) * std::max<int64_t>(costPerItem, 1) < rowthreadpool::kSerialWork) {
        body(0, count);
        return;
    }
    CRowThreadPool& pool = instance();
    std::unique_lock job(pool.jobMutex, std::try_to_lock);
    if (!job.owns_lock() || pool.workers.empty()) {
        body(0, count);
        return;
    }
    pool.execute(count, body);
}

void CRowThreadPool::execute(int32_t items, const std::function<void(int32_t, int32_t)>& job) {
    {
        std::lock_guard lock(stateMutex);
        body = &job;
        count = items;
        next = 0;
        const int32_t parts = static_cast<int32_t>(workers.size() + 1) * 4;
        chunk = std::max(1, items / parts);
        ++generation;
    }
    wake.notify_all();
    int32_t first = 0;
    int32_t end = 0;
    while (takeRange(first, end))
        job(first, end);
    std::unique_lock lock(stateMutex);
    done.wait(lock, [this] { return busy == 0; });
    body = nullptr;
}

bool CRowThreadPool::takeRange(int32_t& first, int32_t& end) {
    std::lock_guard lock(stateMutex);
    if (next >= count)
        return false;
    first = next;
    end = std::min(count, next + chunk);
    next = end;
    return true;
}

void CRowThreadPool::work() {
    uint64_t seen = 0;
    for (;;) {
        const std::function<void(int32_t, int32_t)>* job;
        {
            std::unique_lock lock(stateMutex);
            wake.wait(lock, [&] { return stopping || (generation != seen && body && next < count); });
            if (stopping)
                return;
            seen = generation;
            job = body;
            ++busy;
        }
        int32_t first = 0;
        int32_t end = 0;
        while (takeRange(first, end))
            (*job)(first, end);
        {
            std::lock_guard lock(stateMutex);
            --busy;
        }
        done.notify_all();
    }
}

}  // namespace zimra::gui
