// The process-wide log manager: registration lists and the dispatch of entries to them.
#include "zimra/CLogManager.h"

#include "zimra/CInvalidArgError.h"
#include "zimra/CScopedLock.h"
#include "zimra/Create.h"
#include "zimra/IMutexFactory.h"

namespace zimra {

namespace {

bool isGeneral(const String& component) {
    return component->isNull() || component->isEmpty();
}

}  // namespace

CLogManager::CLogManager() : mutex(createMutex()) {}

CLogManager::~CLogManager() {
    for (int32_t i = 0; i < componentLogs.getBucketCount(); ++i) {
        for (auto* node = componentLogs.getBuckets()[i]; node; node = node->next)
            freeList(node->value);
    }
    freeList(generalLogs);
}

void CLogManager::freeList(LogList* node) {
    while (node) {
        LogList* next = node->next;
        delete node;
        node = next;
    }
}

CLogManager::LogList* CLogManager::componentList(const String& component) const {
    if (isGeneral(component))
        return nullptr;
    auto* entry = componentLogs.findNode(component);
    return entry ? entry->value : nullptr;
}

void CLogManager::setFormat(const String& component, const String& format) {
    CScopedLock lock(mutex);
    for (LogList* node = componentList(component); node; node = node->next)
        node->log->setFormat(component, format);
    for (LogList* node = generalLogs; node; node = node->next)
        node->log->setFormat(component, format);
}

void CLogManager::setLevel(int32_t newLevel) {
    CScopedLock lock(mutex);
    level = newLevel;
}

int32_t CLogManager::getLevel() {
    CScopedLock lock(mutex);
    return level;
}

void CLogManager::log(int32_t entryLevel, const String& component, const String& message, int64_t time) {
    CScopedLock lock(mutex);
    if (entryLevel < level)
        return;
    for (LogList* node = componentList(component); node; node = node->next)
        node->log->log(entryLevel, component, message, time);
    for (LogList* node = generalLogs; node; node = node->next)
        node->log->log(entryLevel, component, message, time);
}

void CLogManager::registerLog(const String& component, ILog* log) {
    if (!log)
        throw CInvalidArgError(String("log"), String("CLogManager::registerLog"), this);
    CScopedLock lock(mutex);
    auto* node = new LogList{P<ILog>(log), nullptr};
    if (isGeneral(component)) {
        node->next = generalLogs;
        generalLogs = node;
    } else if (auto* entry = componentLogs.findNode(component)) {
        node->next = entry->value->next;
        entry->value->next = node;
    } else {
        try {
            componentLogs.put(component, node);
        } catch (...) {
            delete node;
            throw;
        }
    }
}

void CLogManager::unregisterLog(const String& component, const ILog* log) {
    CScopedLock lock(mutex);
    const bool general = isGeneral(component);
    auto* entry = general ? nullptr : componentLogs.findNode(component);
    LogList* head = general ? generalLogs : (entry ? entry->value : nullptr);
    LogList* previous = nullptr;
    LogList* node = head;
    while (node && static_cast<const IBase*>(node->log.get()) != static_cast<const IBase*>(log)) {
        previous = node;
        node = node->next;
    }
    if (!node)
        return;
    if (previous) {
        previous->next = node->next;
    } else if (general) {
        generalLogs = node->next;
    } else if (node->next) {
        entry->value = node->next;
    } else {
        componentLogs.remove(component);
    }
    delete node;
}

}  // namespace zimra
