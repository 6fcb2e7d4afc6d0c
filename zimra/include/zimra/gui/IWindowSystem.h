// The one object through which the framework's windows reach the platform: core-window factories by type
// name, the default font, screen facts and off-screen draw contexts. Its periodic work runs its workers.
#pragma once

#include <vector>

#include "zimra/CPoint.h"
#include "zimra/CRect.h"
#include "zimra/CSize.h"
#include "zimra/IWorkerManager.h"
#include "zimra/P.h"
#include "zimra/SingletonCreator.h"
#include "zimra/String.h"
#include "zimra/IMultiFormatData.h"
#include "zimra/gui/IDragDrop.h"
#include "zimra/gui/IFont.h"
#include "zimra/gui/IImageDraw.h"
#include "zimra/gui/IMouseCursor.h"

namespace zimra::gui {

class IWindowSystem : public virtual IWorkerManager {
public:
    static constexpr const char* kCoreFrameWindowFactory = "zimra.gui.CoreFrameWindowFactory";
    static constexpr const char* kCoreModalFrameWindowFactory = "zimra.gui.CoreModalFrameWindowFactory";

    // Lookups take the first factory added under a name.
    virtual void registerCoreWindowFactory(const String& typeName, const P<IBase>& factory) = 0;
    virtual bool unregisterCoreWindowFactory(const String& typeName, IBase* factory) = 0;
    // CNoSuchObjectError "No core window factory of type NAME was found." when there is none.
    virtual P<IBase> getCoreWindowFactory(const String& typeName) = 0;
    virtual P<IBase> findCoreWindowFactory(const String& typeName) = 0;
    virtual std::vector<P<IBase>> getCoreWindowFactories(const String& typeName) = 0;

    virtual P<IFont> getDefaultFont() = 0;
    virtual CSize getScreenSize() = 0;
    virtual CPoint getCursorPosition() = 0;
    virtual CRect getWorkArea() = 0;
    virtual P<IMouseCursor> getMouseCursor(int32_t kind) = 0;
    // Fully transparent black to start with.
    virtual P<IImageDraw> createImageDraw(const CSize& size) = 0;
    // A drag of the data out of the program, started by the mouse button (0 left, 1 right, 2 middle) and
    // allowing the effects (1 copy, 2 move, 4 link). The system keeps no reference to it.
    virtual P<IDragDropOperation> createDragDropOperation(const P<IMultiFormatData>& data, int32_t button,
                                                          int32_t allowedEffects) = 0;
};

}  // namespace zimra::gui

namespace zimra {
// The process's default window system, made (with its factories) on first use.
template <>
P<gui::IWindowSystem>& createSingleton<gui::IWindowSystem>(P<gui::IWindowSystem>& out);
}  // namespace zimra
