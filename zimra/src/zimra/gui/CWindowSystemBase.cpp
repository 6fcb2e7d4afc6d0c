// The platform-neutral part of every window system.
#include "zimra/gui/CWindowSystemBase.h"

#include "TextUnits.h"
#include "zimra/CNoSuchObjectError.h"
#include "zimra/CScopedLock.h"
#include "zimra/IMutexFactory.h"

namespace zimra::gui {

CWindowSystemBase::CWindowSystemBase() : mutex(createMutex()) {}

CWindowSystemBase::~CWindowSystemBase() {
    factories.clear();
}

void CWindowSystemBase::registerCoreWindowFactory(const String& typeName, const P<IBase>& factory) {
    CScopedLock lock(mutex);
    factories.emplace_back(toU16(typeName), factory);
}

bool CWindowSystemBase::unregisterCoreWindowFactory(const String& typeName, IBase* factory) {
    CScopedLock lock(mutex);
    const std::u16string key = toU16(typeName);
    for (auto it = factories.begin(); it != factories.end(); ++it) {
        if (it->first == key && it->second.get() == factory) {
            factories.erase(it);
            return true;
        }
    }
    return false;
}

P<IBase> CWindowSystemBase::findCoreWindowFactory(const String& typeName) {
    CScopedLock lock(mutex);
    const std::u16string key = toU16(typeName);
    for (const auto& [name, factory] : factories) {
        if (name == key)
            return factory;
    }
    return nullptr;
}

P<IBase> CWindowSystemBase::getCoreWindowFactory(const String& typeName) {
    if (P<IBase> factory = findCoreWindowFactory(typeName))
        return factory;
    throw CNoSuchObjectError(String("No core window factory of type ") + typeName + " was found.");
}

std::vector<P<IBase>> CWindowSystemBase::getCoreWindowFactories(const String& typeName) {
    CScopedLock lock(mutex);
    const std::u16string key = toU16(typeName);
    std::vector<P<IBase>> found;
    for (const auto& [name, factory] : factories) {
        if (name == key)
            found.push_back(factory);
    }
    return found;
}

void CWindowSystemBase::work() {
    CScopedLock lock(mutex);
    CWorkerManager::work();
}

int32_t CWindowSystemBase::getInterval() {
    CScopedLock lock(mutex);
    return CWorkerManager::getInterval();
}

void CWindowSystemBase::attachManager(IWorkerManager* manager) {
    CScopedLock lock(mutex);
    CWorkerManager::attachManager(manager);
}

void CWindowSystemBase::detachManager(IWorkerManager* manager) {
    CScopedLock lock(mutex);
    CWorkerManager::detachManager(manager);
}

void CWindowSystemBase::addWorker(IWorker* worker) {
    CScopedLock lock(mutex);
    CWorkerManager::addWorker(worker);
}

void CWindowSystemBase::addOwnedWorker(IWorker* worker) {
    CScopedLock lock(mutex);
    CWorkerManager::addOwnedWorker(worker);
}

void CWindowSystemBase::removeWorker(IWorker* worker) {
    CScopedLock lock(mutex);
    CWorkerManager::removeWorker(worker);
}

void CWindowSystemBase::updateInterval(IWorker* worker) {
    CScopedLock lock(mutex);
    CWorkerManager::updateInterval(worker);
}

}  // namespace zimra::gui
