// The image display over a wx window of its own that paints the image centred, at its own size or fitted.
#pragma once

#include <memory>

#include "zimra/gui/ICoreImageDisplay.h"
#include "zimra/gui/wx/CCoreWindow.h"

namespace zimra::gui::wx {

class CWindowSystem;

class CCoreImageDisplay : public CCoreWindow, public virtual ICoreImageDisplay {
public:
    // Margins where the owner set no background colour.
    static constexpr uint32_t kDefaultBackground = 0xC0C0C0;

    CCoreImageDisplay(IImageDisplay* owner, wxWindow* handle, IWindowSystem* windowSystem);
    ~CCoreImageDisplay() override;

    void setScaleToFit(bool value) override { scaleToFit = value; }
    void setFreeSize(bool value) override { freeSize = value; }
    void setImage(const P<IImage>& value) override { image = value; }
    P<IImage> getImage() override { return image; }

    LayoutInfo computeSize(int32_t kind) override;
    bool constrainsSize() override { return !freeSize; }
    void constrainSize(CSize& size) override;

    // The size the image is shown at in `available`. An image without area, or fitting into a window
    // without area, shows nothing: (0, 0).
    static CSize displaySize(const IImage* image, bool scaleToFit, const CSize& available);
    // Paints the window's content of `size` into `target`: an opaque image straight with the margins filled
    // around it, any other composed over the background in a back buffer of `buffers` (when given) first.
    static void paint(IDraw& target, CWindowSystem* buffers, const CSize& size, IImage* image, bool scaleToFit,
                      uint32_t background);

private:
    void paintNow();

    P<IImage> image;
    bool scaleToFit = false;
    bool freeSize = true;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

class CCoreImageDisplayFactory : public CObject, public virtual ICoreImageDisplayFactory {
public:
    explicit CCoreImageDisplayFactory(IWindowSystem* windowSystem) : windowSystem(windowSystem) {}
    P<ICoreImageDisplay> create(IImageDisplay* owner, IValueList* properties, bool noProperties) override;

private:
    IWindowSystem* windowSystem;
};

}  // namespace zimra::gui::wx
