// The machine's monitors and running processes, and the scaling of lengths designed for 96 DPI.
#pragma once

#include <cstdint>
#include <functional>

#include "zimra/IArray.h"
#include "zimra/IBase.h"
#include "zimra/IList.h"
#include "zimra/IProcessInformation.h"
#include "zimra/IProcessInformationNode.h"
#include "zimra/P.h"
#include "zimra/SingletonCreator.h"
#include "zimra/String.h"

namespace zimra {

class ISystemInformation : public virtual IBase {
public:
    using ProcessPredicate = std::function<bool(IProcessInformation& process)>;

    virtual int32_t getMonitorCount() = 0;
    virtual int32_t getPrimaryMonitor() = 0;
    // The first monitor holding the point; none: the primary one when orPrimary, else -1.
    virtual int32_t getMonitorAt(int32_t x, int32_t y, bool orPrimary) = 0;
    virtual void getMonitorRect(int32_t index, int32_t& left, int32_t& top, int32_t& width, int32_t& height) = 0;
    // Returns the height.
    virtual int32_t getWorkArea(int32_t& left, int32_t& top, int32_t& width, int32_t& height) = 0;
    virtual int32_t getMonitorColorDepth(int32_t index) = 0;
    virtual int32_t getMonitorDpi(int32_t index) = 0;
    // The DPI of the primary monitor.
    virtual int32_t getDpi() = 0;
    // The root processes of a new tree; children in ascending process id.
    virtual P<IList<IProcessInformationNode>> getProcessTree() = 0;
    // Depth first over a new tree; path, when given, receives the match's ancestors, parent first.
    virtual P<IProcessInformationNode> findProcess(const ProcessPredicate& predicate,
                                                   IList<IProcessInformationNode>* path) = 0;
    virtual P<IProcessInformationNode> findProcessById(uint32_t processId, IList<IProcessInformationNode>* path) = 0;
    // IProcessInformation elements of a new snapshot.
    virtual P<IArray> getProcesses() = 0;
    // Those whose id is 0 or whose parent is not in the snapshot.
    virtual P<IArray> getTopLevelProcesses() = 0;
    // Whether the monitor at the point offers the minimum size (meant for 96 DPI, scaled to the
    // monitor's); when not and showMessage is set, the user is told. owner is the window to tell it over.
    virtual bool checkScreenResolutionAt(int32_t x, int32_t y, int32_t minimumWidth, int32_t minimumHeight,
                                         const String& applicationName, bool showMessage, void* owner) = 0;
    virtual bool checkScreenResolution(int32_t minimumWidth, int32_t minimumHeight, const String& applicationName,
                                       bool showMessage, void* owner) = 0;
};

template <>
P<ISystemInformation>& createSingleton<ISystemInformation>(P<ISystemInformation>& out);

// value x DPI / 96 of the global system information, truncated toward zero.
int32_t scaleToSystemDpi(int32_t value);

}  // namespace zimra
