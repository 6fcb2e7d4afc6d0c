// Told when the user closes a frame window; may keep it open.
#pragma once

#include "zimra/IBase.h"

namespace zimra::gui {

class IFrameWindow;

class IFrameWindowListener : public virtual IBase {
public:
    // False keeps the window open.
    virtual bool onCloseRequest(IFrameWindow* frame) = 0;
    virtual void onClose(IFrameWindow* frame) = 0;
};

}  // namespace zimra::gui
