// A container allocator that first hands out storage its owner was made with.
#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>

namespace zimra {

// An object placed by CObjectArena may bring the storage for its elements right behind it (makeWithRoom).
// The container's first allocation that fits takes that room; everything else, growth included, comes from
// the heap. The room belongs to the owner's place and is never freed. Copies of a container start without
// room; moves take the room along, so a container moved out of its owner must not outlive the owner.
template <class T>
class InPlaceAllocator {
public:
    using value_type = T;
    using propagate_on_container_move_assignment = std::true_type;
    using propagate_on_container_swap = std::true_type;
    using is_always_equal = std::false_type;

    InPlaceAllocator() noexcept = default;
    InPlaceAllocator(T* room, size_t count) noexcept : room(room), roomLeft(count) {}
    template <class U>
    InPlaceAllocator(const InPlaceAllocator<U>&) noexcept {}

    T* allocate(size_t count) {
        if (room && count <= roomLeft) {
            roomLeft = 0;
            return room;
        }
        return std::allocator<T>().allocate(count);
    }

    void deallocate(T* storage, size_t count) noexcept {
        if (storage != room)
            std::allocator<T>().deallocate(storage, count);
    }

    InPlaceAllocator select_on_container_copy_construction() const noexcept { return {}; }

    bool operator==(const InPlaceAllocator& other) const noexcept { return room == other.room; }

private:
    template <class U>
    friend class InPlaceAllocator;

    T* room = nullptr;
    size_t roomLeft = 0;
};

}  // namespace zimra
