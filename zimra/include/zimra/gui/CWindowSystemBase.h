// The platform-neutral part of every window system: its workers, run under its one mutex, and the registry
// of core-window factories by type name.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "zimra/CWorkerManager.h"
#include "zimra/IMutex.h"
#include "zimra/gui/IWindowSystem.h"

namespace zimra::gui {

class CWindowSystemBase : public CWorkerManager, public virtual IWindowSystem {
public:
    ~CWindowSystemBase() override;

    void registerCoreWindowFactory(const String& typeName, const P<IBase>& factory) override;
    bool unregisterCoreWindowFactory(const String& typeName, IBase* factory) override;
    P<IBase> getCoreWindowFactory(const String& typeName) override;
    P<IBase> findCoreWindowFactory(const String& typeName) override;
    std::vector<P<IBase>> getCoreWindowFactories(const String& typeName) override;

    void work() override;
    int32_t getInterval() override;
    void attachManager(IWorkerManager* manager) override;
    void detachManager(IWorkerManager* manager) override;
    void addWorker(IWorker* worker) override;
    void addOwnedWorker(IWorker* worker) override;
    void removeWorker(IWorker* worker) override;
    void updateInterval(IWorker* worker) override;

protected:
    CWindowSystemBase();
    IMutex& getMutex() { return *mutex; }

private:
    P<IMutex> mutex;
    std::vector<std::pair<std::u16string, P<IBase>>> factories;
};

}  // namespace zimra::gui
