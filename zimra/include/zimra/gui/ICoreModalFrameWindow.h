// The system window behind a modal frame: its run disables the owner and nests the event loop.
#pragma once

#include <cstdint>

#include "zimra/gui/ICoreFrameWindow.h"

namespace zimra::gui {

class IModalFrameWindow;

class ICoreModalFrameWindow : public virtual ICoreFrameWindow {
public:
    virtual void setCloseResult(int32_t result) = 0;
    virtual int32_t runModal() = 0;
    virtual void endModal(int32_t result) = 0;
};

class ICoreModalFrameWindowFactory : public virtual IBase {
public:
    virtual P<ICoreModalFrameWindow> create(IModalFrameWindow* frame, IValueList* properties, bool noProperties) = 0;
};

}  // namespace zimra::gui
