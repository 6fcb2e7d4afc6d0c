// A fixed set of worker threads serving a first-in, first-out task queue; image operations run bands on it.
#pragma once

#include <condition_variable>
#include <functional>
#include <list>
#include <mutex>
#include <thread>
#include <vector>

namespace yrq {

class ThreadPool {
public:
    // One worker per hardware thread.
    ThreadPool();
    explicit ThreadPool(unsigned workers);
    ~ThreadPool();
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    unsigned workerCount() const { return static_cast<unsigned>(m_threads.size()); }
    void enqueue(std::function<void()> task);
    void waitAll();

private:
    void start(unsigned workers);
    void workerLoop();
    void shutdown();

    std::vector<std::thread> m_threads;
    std::list<std::function<void()>> m_queue;
    long m_pending = 0;
    bool m_running = true;
    std::condition_variable m_taskSignal;
    std::condition_variable m_doneSignal;
    std::mutex m_countMutex;
    std::mutex m_queueMutex;
};

}  // namespace yrq
