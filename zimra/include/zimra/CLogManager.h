// The process-wide log manager: passes each entry to the sinks of its component, then to the general sinks.
#pragma once

#include "zimra/CObject.h"
#include "zimra/IMutex.h"
#include "zimra/ILogManager.h"
#include "zimra/TSimpleHashTable.h"

namespace zimra {

// The first sink registered for a component stays first; later ones follow it, newest first. General
// sinks (empty component name) are reached newest first. Sinks are called under the manager's re-entrant
// mutex, so a sink may log to the manager again from its own thread. An error thrown by a sink reaches
// the caller, and later sinks miss that entry.
class CLogManager : public CObject, public virtual ILogManager {
public:
    struct LogList {
        P<ILog> log;
        LogList* next = nullptr;
    };

    CLogManager();
    ~CLogManager() override;
    CLogManager(const CLogManager&) = delete;
    CLogManager& operator=(const CLogManager&) = delete;

    void setFormat(const String& component, const String& format) override;
    // The manager's own level, 1 (info) at first; each sink still applies its own.
    void setLevel(int32_t level) override;
    int32_t getLevel() override;
    void log(int32_t level, const String& component, const String& message, int64_t time) override;

    // A null sink is refused with CInvalidArgError.
    void registerLog(const String& component, ILog* log) override;
    void unregisterLog(const String& component, const ILog* log) override;

private:
    static void freeList(LogList* node);
    // The component's list, or null; an empty component has none.
    LogList* componentList(const String& component) const;

    P<IMutex> mutex;
    TSimpleHashTable<String, LogList*> componentLogs;
    LogList* generalLogs = nullptr;
    int32_t level = kInfo;
};

}  // namespace zimra
