// The engine's worker pool: fixed threads, one FIFO queue, a pending count that waitAll watches.
#include "yrq/ThreadPool.h"

#include <system_error>

namespace yrq {

ThreadPool::ThreadPool() { start(std::thread::hardware_concurrency()); }

ThreadPool::ThreadPool(unsigned workers) { start(workers); }

void ThreadPool::start(unsigned workers) {
    try {
        m_threads.reserve(workers);
        for (unsigned i = 0; i < workers; ++i) m_threads.emplace_back([this] { workerLoop(); });
    } catch (...) {
        shutdown();
        throw;
    }
}

ThreadPool::~ThreadPool() { shutdown(); }

void ThreadPool::shutdown() {
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        m_running = false;
    }
    m_taskSignal.notify_all();
    for (auto& thread : m_threads)
        if (thread.joinable()) thread.join();
    m_threads.clear();
    m_queue.clear();
}

void ThreadPool::enqueue(std::function<void()> task) {
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        m_queue.push_back(std::move(task));
    }
    {
        std::lock_guard<std::mutex> lock(m_countMutex);
        ++m_pending;
    }
    m_taskSignal.notify_one();
}

void ThreadPool::waitAll() {
    std::unique_lock<std::mutex> lock(m_countMutex);
    m_doneSignal.wait(lock, [this] { return m_pending == 0; });
}

void ThreadPool::workerLoop() {
    for (;;) {
        std::function<void()> task;
        {
            std::unique_lock<std::mutex> lock(m_queueMutex);
            m_taskSignal.wait(lock, [this] { return !m_running || !m_queue.empty(); });
            if (!m_running) return;
            task = std::move(m_queue.front());
            m_queue.pop_front();
        }
        // A task that throws must still count as finished, or waitAll would never return.
        try {
            task();
        } catch (...) {
        }
        {
            std::lock_guard<std::mutex> lock(m_countMutex);
            --m_pending;
        }
        m_doneSignal.notify_all();
    }
}

}  // namespace yrq
