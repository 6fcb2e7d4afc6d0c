// A frame window that runs modally: showModal returns when the run is ended, with its result.
#pragma once

#include <cstdint>

#include "zimra/gui/IFrameWindow.h"

namespace zimra::gui {

class IModalFrameWindow : public virtual IFrameWindow {
public:
    // The result of a run the user ends by closing the window.
    virtual void setModalResult(int32_t result) = 0;
    virtual int32_t getModalResult() = 0;
    virtual int32_t showModal() = 0;
    virtual void endModal(int32_t result) = 0;
};

}  // namespace zimra::gui
