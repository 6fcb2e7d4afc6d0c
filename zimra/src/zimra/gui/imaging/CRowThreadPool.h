// The small pool of threads over which the scaling kernels split their destination rows.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace zimra::gui {

// One job runs at a time; a caller that finds the pool busy (another thread scaling, or a row function that
// scales) runs its rows itself. The caller always works on the job too, so a job finishes even when the
// workers are slow to wake. Workers live until the process ends.
class CRowThreadPool {
public:
    // Runs body(first, end) over disjoint ranges covering 0..count, and returns when all are done. Small jobs
    // (count × costPerItem below a threshold) run on the calling thread alone.
    static void run(int32_t count, int64_t costPerItem, const std::function<void(int32_t, int32_t)>& body);

private:
    CRowThreadPool();
    ~CRowThreadPool();
    static CRowThreadPool& instance();
    void execute(int32_t count, const std::function<void(int32_t, int32_t)>& body);
    void work();
    bool takeRange(int32_t& first, int32_t& end);

    std::mutex jobMutex;  // held by the caller for the whole job
    std::mutex stateMutex;
    std::condition_variable wake;
    std::condition_variable done;
    std::vector<std::thread> workers;
    const std::function<void(int32_t, int32_t)>* body = nullptr;
    int32_t count = 0;
    int32_t next = 0;
    int32_t chunk = 1;
    int32_t busy = 0;
    uint64_t generation = 0;
    bool stopping = false;
};

}  // namespace zimra::gui
