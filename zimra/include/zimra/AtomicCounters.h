// Interlocked operations on 32-bit counters: the only place the framework counts across threads without a mutex.
#pragma once

#include <atomic>
#include <cstdint>

namespace zimra {

// Each call is one locked read-modify-write with sequentially consistent ordering, i.e. a full barrier.

inline void atomicIncrement(int32_t& counter) noexcept {
    std::atomic_ref<int32_t>(counter).fetch_add(1, std::memory_order_seq_cst);
}

// Returns true while the new value is not 0, false when it became 0.
inline bool atomicDecrement(int32_t& counter) noexcept {
    return std::atomic_ref<int32_t>(counter).fetch_sub(1, std::memory_order_seq_cst) != 1;
}

// Returns the value before the addition.
inline int32_t atomicAdd(int32_t& counter, int32_t n) noexcept {
    return std::atomic_ref<int32_t>(counter).fetch_add(n, std::memory_order_seq_cst);
}

inline void atomicSubtract(int32_t& counter, int32_t n) noexcept {
    std::atomic_ref<int32_t>(counter).fetch_sub(n, std::memory_order_seq_cst);
}

}  // namespace zimra
