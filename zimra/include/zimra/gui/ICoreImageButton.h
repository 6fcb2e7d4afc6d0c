// The core window of a push button that paints an image beside its text, the framework window that owns it,
// and its factory.
#pragma once

#include "zimra/IValueList.h"
#include "zimra/gui/ICoreButtonControls.h"
#include "zimra/gui/imaging/IImage.h"

namespace zimra::gui {

class IImageButton : public virtual IButton {
public:
    // May be null.
    virtual P<IImage> getImage() = 0;
};

class ICoreImageButton : public virtual ICoreButton {
public:
    // Shown from the next paint on; the button does not repaint by itself.
    virtual void setImage(const P<IImage>& image) = 0;
};

class ICoreImageButtonFactory : public virtual IBase {
public:
    static constexpr const char* kName = "zimra.gui.CoreImageButtonFactory";
    virtual P<ICoreImageButton> create(IImageButton* owner, IValueList* properties, bool noProperties) = 0;
};

}  // namespace zimra::gui
