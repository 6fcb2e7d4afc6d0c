// Framework windows that own the self-painted controls under test: image button, canvas, image display and
// scroll panel with its two sub-panels.
#pragma once

#include <string>
#include <vector>

#include "ControlTestSupport.h"
#include "zimra/gui/ICoreCanvasWindow.h"
#include "zimra/gui/ICoreImageButton.h"
#include "zimra/gui/ICoreImageDisplay.h"
#include "zimra/gui/ICoreScrollPanel.h"
#include "zimra/gui/imaging/CRGBAImage.h"
#include "zimra/gui/imaging/CRGBAPixelFormat.h"

namespace zimra::gui::test {

// A solid image of one COLORREF colour and alpha.
inline P<CRGBAImage> makeFilledImage(int32_t width, int32_t height, uint32_t color, uint8_t alpha) {
    auto image = create<CRGBAImage>(width, height, *CRGBAPixelFormat::createBGRA32());
    for (int32_t y = 0; y < height; ++y) {
        uint8_t* row = image->getPixels() + static_cast<size_t>(y) * static_cast<size_t>(image->getStride());
        for (int32_t x = 0; x < width; ++x) {
            row[4 * x] = static_cast<uint8_t>(color >> 16);
            row[4 * x + 1] = static_cast<uint8_t>(color >> 8);
            row[4 * x + 2] = static_cast<uint8_t>(color);
            row[4 * x + 3] = alpha;
        }
    }
    image->setOpaque(alpha == 255);
    return image;
}

class CTestImageButton : public TControlWindow<ICoreImageButtonFactory, CTestImageButton>,
                         public virtual IImageButton {
public:
    CTestImageButton(const char* name, Log* log) : TControlWindow(name, log) {
        callback.function = [this](IButton*) { note("image click callback"); };
    }
    P<IImage> getImage() override { return image; }
    const CallbackNode<IButton>* getClickCallbacks() override { return &callback; }
    std::vector<PFrail<IButtonListener>> getButtonListeners() override { return listeners; }
    P<IImage> image;
    std::vector<PFrail<IButtonListener>> listeners;
    CallbackNode<IButton> callback;
};

class CTestCanvas : public TControlWindow<ICoreCanvasWindowFactory, CTestCanvas>, public virtual ICanvasWindow {
public:
    using TControlWindow::TControlWindow;
    bool isDoubleBuffered() override { return doubleBuffered; }
    PFrail<ICanvasWindowPainter> getPainter() override { return painter; }
    bool doubleBuffered = false;
    PFrail<ICanvasWindowPainter> painter;
};

// Fills the canvas's clip with its colour and writes each call into the log.
class CTestPainter : public CObject, public virtual ICanvasWindowPainter {
public:
    CTestPainter(Log& log, std::string tag, uint32_t color) : log(log), tag(std::move(tag)), color(color) {}
    void paint(ICanvasWindow*, IDraw& draw) override {
        log.push_back(tag + " paint" + (dynamic_cast<IImageDraw*>(&draw) ? " buffered" : ""));
        draw.setColor(color);
        draw.fillRect(draw.getClip());
    }
    void paintBackground(ICanvasWindow*, IDraw&) override { log.push_back(tag + " background"); }

protected:
    Log& log;
    std::string tag;
    uint32_t color;
};

class CTestPainterEx : public CTestPainter, public virtual ICanvasWindowPainterEx {
public:
    using CTestPainter::CTestPainter;
    using CTestPainter::paint;
    void paint(ICanvasWindow*, IDraw&, int32_t phase) override {
        log.push_back(tag + " phase " + std::to_string(phase));
    }
};

class CTestImageDisplay : public TControlWindow<ICoreImageDisplayFactory, CTestImageDisplay>,
                          public virtual IImageDisplay {
public:
    using TControlWindow::TControlWindow;
    P<IImage> getImage() override { return image; }
    bool isScaleToFit() override { return scaleToFit; }
    bool isFreeSize() override { return freeSize; }
    P<IImage> image;
    bool scaleToFit = false;
    bool freeSize = true;
};

class CTestScrollContent : public TControlWindow<ICoreScrollContentPanelFactory, CTestScrollContent> {
public:
    using TControlWindow::TControlWindow;
};

class CTestScrollTop : public TControlWindow<ICoreScrollTopPanelFactory, CTestScrollTop> {
public:
    using TControlWindow::TControlWindow;
};

// Keeps the scroll position, moves the content panel below the top panel accordingly and tells its core.
class CTestScrollPanel : public TControlWindow<ICoreScrollPanelFactory, CTestScrollPanel>,
                         public virtual IScrollPanel {
public:
    using TControlWindow::TControlWindow;
    int32_t getScrollMode() override { return mode; }
    bool isWheelScrolling() override { return wheel; }
    double getHorizontalLineFraction() override { return 0.1; }
    double getVerticalLineFraction() override { return lineFraction; }
    CPoint getScrollPosition() override { return position; }
    void setScrollPosition(const CPoint& next) override {
        position = next;
        note("scrolled to " + std::to_string(next.x) + "," + std::to_string(next.y));
        const int32_t topHeight = top ? top->getSize().height : 0;
        if (content)
            content->setPosition(CPoint(-next.x, topHeight - next.y));
        if (auto panel = core<ICoreScrollPanel>())
            panel->setScrollPosition(next);
    }
    P<ILayoutItem> getContentPanel() override { return P<ILayoutItem>(content.get()); }
    P<ILayoutItem> getTopPanel() override { return P<ILayoutItem>(top.get()); }
    int32_t mode = 3;
    bool wheel = true;
    double lineFraction = 0.1;
    CPoint position;
    P<CTestScrollContent> content;
    P<CTestScrollTop> top;
};

}  // namespace zimra::gui::test
