// The global object factory, its process-wide holder and the exit handler that tears it down.
#include "zimra/CGlobalObjFactory.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "zimra/CException.h"
#include "zimra/Create.h"
#include "zimra/posix/CMutexFactory.h"

namespace zimra {

namespace {

constexpr uint32_t kReady[2] = {0x3D92A405u, 0x73DF5089u};
constexpr uint32_t kConstructed[2] = {0x4EA3B516u, 0x84E0619Au};

// Set once the first attempt to make the factory began: the factory is never made a second time.
bool factoryCreated = false;

struct InstanceHolder {
    P<CGlobalObjFactory> factory;
    std::atomic<uint32_t> readyMarker[2] = {0, 0};
    std::atomic<uint32_t> constructionMarker[2] = {0, 0};

    InstanceHolder() {
        markConstructed();
        CScopedLock lock(CGlobalObjFactory::getGlobalCreationMutex());
        // An earlier attempt that threw abandoned the static's initialisation; say so instead of handing
        // out a null factory.
        if (factoryCreated)
            throw CException("The global object factory could not be created.", "");
        factoryCreated = true;
        factory = create<CGlobalObjFactory>();
        readyMarker[0] = kReady[0];
        readyMarker[1] = kReady[1];
    }

    ~InstanceHolder() { markTornDown(); }

    bool isReady() const { return readyMarker[0] == kReady[0] && readyMarker[1] == kReady[1]; }
    bool isConstructed() const {
        return constructionMarker[0] == kConstructed[0] && constructionMarker[1] == kConstructed[1];
    }
    void markConstructed() {
        constructionMarker[0] = kConstructed[0];
        constructionMarker[1] = kConstructed[1];
    }
    void markTornDown() {
        readyMarker[0] = 0;
        readyMarker[1] = 0;
        markConstructed();
    }
};

InstanceHolder* theHolder = nullptr;

void exitHandler() {
    theHolder->markTornDown();
    theHolder->factory.reset();
}

}  // namespace

P<IMutex>& CGlobalObjFactory::getGlobalCreationMutex() {
    static P<IMutex> mutex = createMutex();
    return mutex;
}

P<CGlobalObjFactory>& CGlobalObjFactory::getInstance() {
    static InstanceHolder holder;
    static const bool exitHandlerRegistered = [] {
        theHolder = &holder;
        std::atexit(exitHandler);
        return true;
    }();
    (void)exitHandlerRegistered;

    bool reported = false;
    for (;;) {
        if (holder.isReady())
            return holder.factory;
        // Only a use after the teardown gets here: there is no factory to hand out, and returning would
        // let the caller run on freed services. Stop this thread where a debugger can find it.
        if (holder.isConstructed() && !reported) {
            std::fputs("zimra: the global object factory was used after it was destroyed\n", stderr);
            reported = true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

CGlobalObjFactory::CGlobalObjFactory()
    : mutexFactory(create<posix::CMutexFactory>()),
      creationMutex(mutexFactory->createMutex()),
      mapMutex(mutexFactory->createMutex()) {}

CGlobalObjFactory::~CGlobalObjFactory() {
    destroyAll();
    creationMutex.reset();
    mutexFactory.reset();
    mapMutex.reset();
}

CGlobalObjFactory::IPtrHolder* CGlobalObjFactory::find(const void* key) const {
    auto it = objects.find(reinterpret_cast<std::uintptr_t>(key));
    return it == objects.end() ? nullptr : it->second;
}

CGlobalObjFactory::IPtrHolder* CGlobalObjFactory::lookup(const void* key) const {
    CScopedLock lock(mapMutex);
    return find(key);
}

void CGlobalObjFactory::registerHolder(const void* key, std::unique_ptr<IPtrHolder> holder) {
    CScopedLock lock(mapMutex);
    auto [it, inserted] = objects.emplace(reinterpret_cast<std::uintptr_t>(key), holder.get());
    try {
        creationOrder.emplace_back(key, holder.get());
    } catch (...) {
        objects.erase(it);
        throw;
    }
    holder.release();
}

void CGlobalObjFactory::destroyAll() {
    while (!creationOrder.empty()) {
        auto [key, holder] = creationOrder.back();
        creationOrder.pop_back();
        // Out of the map before the object goes, so nothing can reach a holder that is being destroyed.
        objects.erase(reinterpret_cast<std::uintptr_t>(key));
        holder->destroy();
    }
    objects.clear();
}

}  // namespace zimra
