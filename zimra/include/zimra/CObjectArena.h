// Places many small framework objects side by side in shared blocks instead of one heap block each.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>

#include "zimra/CReferencable.h"
#include "zimra/Create.h"
#include "zimra/P.h"

namespace zimra {

// A parsed document is millions of small objects made one after another and mostly freed together. Each
// placed object keeps its own reference count and is destructed on its last release as any other; its
// place is not reused, and a block is given back once every object in it has ended, so an object kept
// from a large document holds on to its own block only. Objects too large for a block, or made after the
// arena has run out of memory for one, come from the heap as create<T> makes them.
//
// One thread at a time makes objects; placed objects may be released on any thread, before or after the
// arena is gone.
class CObjectArena {
public:
    CObjectArena() = default;
    // An arena's blocks are its own: a copy starts empty.
    CObjectArena(const CObjectArena&) noexcept {}
    CObjectArena& operator=(const CObjectArena&) noexcept { return *this; }
    ~CObjectArena() { close(); }

    template <class T, class... Args>
    P<T> make(Args&&... args) {
        static_assert(alignof(T) <= kAlignment);
        void* place = allocate(sizeof(T));
        if (!place)
            return create<T>(std::forward<Args>(args)...);
        T* object = new (place) T(std::forward<Args>(args)...);
        adopt(*object);
        return P<T>::adopt(object);
    }

    // The same for a T that keeps `count` elements E in storage right behind it, when that fits a block:
    // the T is made as T(room, count). Otherwise T() is made on the heap and keeps its elements there.
    template <class T, class E>
    P<T> makeWithRoom(size_t count) {
        static_assert(alignof(T) <= kAlignment && alignof(E) <= kAlignment);
        constexpr size_t head = roundUp(sizeof(T));
        void* place = count <= kLargestPlaced / sizeof(E) ? allocate(head + count * sizeof(E)) : nullptr;
        if (!place)
            return create<T>();
        T* object = new (place) T(reinterpret_cast<E*>(static_cast<unsigned char*>(place) + head), count);
        adopt(*object);
        return P<T>::adopt(object);
    }

    // Raw room for an object of `bytes`, or null when it does not fit a block or no block can be had. The
    // caller constructs its object there and hands it to adopt before anything else is made; an object
    // whose constructor throws simply leaves its room unused.
    void* allocate(size_t bytes) noexcept;
    // The object now counts in its block: its last release ends it there.
    void adopt(CReferencable& object) noexcept;

    // Lets go of the current block, which is given back once its objects have all ended; the next object
    // starts a new, small one. Call it when a batch of objects is complete, so that the rest of a large
    // block is not kept for objects that may never come.
    void close() noexcept;

    // Objects larger than this always come from the heap.
    static constexpr size_t kLargestPlaced = 4096;

private:
    friend class CReferencable;

    static constexpr size_t kAlignment = 8;
    static constexpr size_t kFirstBlockBytes = size_t{4} << 10;
    static constexpr size_t kLargestBlockBytes = size_t{64} << 10;

    static constexpr size_t roundUp(size_t bytes) { return (bytes + kAlignment - 1) & ~(kAlignment - 1); }
    // Lets go of the current block without starting the next one small.
    void retire() noexcept;
    // An object of the block has ended.
    static void objectEnded(unsigned char* block) noexcept;

    unsigned char* block = nullptr;
    size_t used = 0;
    size_t size = 0;
    int64_t placed = 0;
    size_t nextBlockBytes = kFirstBlockBytes;
};

}  // namespace zimra
