// The image button: a push button over a wx control of its own that paints the native button face through
// wx's renderer and the image and text through the framework's draw interface.
#pragma once

#include <memory>

#include "zimra/gui/ICoreImageButton.h"
#include "zimra/gui/wx/CCoreButtonControls.h"

class wxDC;

namespace zimra::gui::wx {

class CCoreImageButton : public CCoreButton, public virtual ICoreImageButton {
public:
    // The looks of the face, in the order that decides between them: disabled before pressed before hot
    // before default.
    static constexpr int32_t kNormal = 1;
    static constexpr int32_t kHot = 2;
    static constexpr int32_t kPressed = 3;
    static constexpr int32_t kDisabled = 4;
    static constexpr int32_t kDefault = 5;
    // The face's border inside the window.
    static constexpr int32_t kContentInset = 3;

    CCoreImageButton(IImageButton* owner, wxWindow* handle, IWindowSystem* windowSystem);
    ~CCoreImageButton() override;

    void setImage(const P<IImage>& value) override { image = value; }
    P<IImage> getImage() const { return image; }
    bool isHovered() const { return hover; }
    bool isPressed() const { return pressed; }

    CSize windowSizeForClientSize(const CSize& size) override;
    LayoutInfo computeSize(int32_t kind) override;

    static int32_t stateFor(bool disabled, bool pressed, bool hot, bool isDefault);
    // Where text and image go inside the face's content rectangle: with an image the text starts two pixels
    // right of it and the image sits at the left, centred vertically; without text the image is centred
    // both ways.
    struct Placement {
        CRect text;
        CPoint image;
    };
    static Placement place(const CRect& content, const CSize* imageSize, bool hasText);

private:
    void paintNow();
    void setHover(bool value);
    void mouseDown();
    void mouseUp(const wxPoint& at);
    void mouseMoved(const wxPoint& at);

    P<IImage> image;
    bool hover = false;
    bool pressed = false;
    bool tracking = false;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

class CCoreImageButtonFactory : public CObject, public virtual ICoreImageButtonFactory {
public:
    explicit CCoreImageButtonFactory(IWindowSystem* windowSystem) : windowSystem(windowSystem) {}
    P<ICoreImageButton> create(IImageButton* owner, IValueList* properties, bool noProperties) override;

private:
    IWindowSystem* windowSystem;
};

}  // namespace zimra::gui::wx
