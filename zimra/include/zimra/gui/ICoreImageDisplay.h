// The core window that shows one image centred, at its own size or fitted to the window, the framework window
// that owns it, and its factory.
#pragma once

#include "zimra/IValueList.h"
#include "zimra/gui/ICoreWindow.h"
#include "zimra/gui/IWindow.h"
#include "zimra/gui/imaging/IImage.h"

namespace zimra::gui {

class IImageDisplay : public virtual IWindow {
public:
    // May be null.
    virtual P<IImage> getImage() = 0;
    virtual bool isScaleToFit() = 0;
    virtual bool isFreeSize() = 0;
};

// None of the setters repaints or asks for a layout: the owner does that.
class ICoreImageDisplay : public virtual ICoreWindow {
public:
    // Fitting keeps the aspect ratio and scales up as well as down.
    virtual void setScaleToFit(bool scaleToFit) = 0;
    // Without a free size the display holds its size to the (fitted) image's.
    virtual void setFreeSize(bool freeSize) = 0;
    virtual void setImage(const P<IImage>& image) = 0;
    virtual P<IImage> getImage() = 0;
};

class ICoreImageDisplayFactory : public virtual IBase {
public:
    static constexpr const char* kName = "zimra.gui.CoreImageDisplayFactory";
    virtual P<ICoreImageDisplay> create(IImageDisplay* owner, IValueList* properties, bool noProperties) = 0;
};

}  // namespace zimra::gui
