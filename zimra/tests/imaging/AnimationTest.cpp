// Still images as one-frame animations, and the animation manager's loader choice.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ImagingTestSupport.h"
#include "testsupport/Fixtures.h"
#include "testsupport/TempHome.h"
#include "zimra/CFileFormatNotSupportedError.h"
#include "zimra/gui/imaging/CAnimationManager.h"
#include "zimra/gui/imaging/CImageAnimation.h"
#include "zimra/gui/imaging/CImageAnimationLoader.h"
#include "zimra/gui/imaging/CImageManager.h"
#include "zimra/gui/imaging/ImageLoaderSupport.h"

using namespace zimra;
using namespace zimra::gui;
using imagingtest::rgbaImage;

namespace {

// Loads a 3 × 2 image from any data that starts with "IMG", by stream or by URI.
class StillLoader : public CObject, public virtual IImageLoader {
public:
    P<IImage> tryLoadFromStream(const P<IInStream>& stream, const PFrail<IValueList>&) override {
        char head[3] = {};
        if (stream->read(head, 3) != 3 || std::string(head, 3) != "IMG")
            return nullptr;
        return rgbaImage(3, 2, std::vector<uint32_t>(6, 0xFF00FF00));
    }
    P<IImage> tryLoadFromURI(const IURI& uri, const PFrail<IValueList>& options) override {
        return tryLoadFromStream(openForReading(uri), options);
    }
    P<IImage> loadFromStream(const P<IInStream>& stream, const PFrail<IValueList>& options) override {
        return imageOrNotSupported(tryLoadFromStream(stream, options), nullptr);
    }
    P<IImage> loadFromURI(const IURI& uri, const PFrail<IValueList>& options) override {
        return imageOrNotSupported(tryLoadFromURI(uri, options), &uri);
    }
    P<IConstEnum> getFileExtensions() override { return makeExtensionList({".still"}); }
};

// Draws nothing; counts drawImage calls.
class CountingDraw : public CObject, public virtual IDraw {
public:
    int images = 0;
    void setColor(uint32_t) override {}
    uint32_t getColor() override { return 0; }
    void setOpacity(double) override {}
    double getOpacity() override { return 1; }
    void multiplyOpacity(double) override {}
    void setFont(const P<IFont>&) override {}
    P<IFont> getFont() override { return nullptr; }
    void translate(const CPoint&) override {}
    void pushClip(const CRect&) override {}
    void popClip() override {}
    void setClip(const CRect&) override {}
    CRect getClip() override { return CRect(); }
    P<IDrawState> saveState() override { return nullptr; }
    void restoreState(const P<IDrawState>&) override {}
    int32_t getTextWidth(const String&) override { return 0; }
    CSize getTextExtent(const String&) override { return CSize(); }
    void drawPoint(const CPoint&) override {}
    void drawLine(const CPoint&, const CPoint&) override {}
    void drawRect(const CRect&) override {}
    void fillRect(const CRect&) override {}
    void drawEllipse(const CRect&, int32_t) override {}
    void fillEllipse(const CRect&) override {}
    void drawText(const CPoint&, const String&) override {}
    void drawAlignedText(const CRect&, const String&, double, double, bool) override {}
    String shortenText(const String& text, int32_t) override { return text; }
    CSize measureTextBlock(const String&, int32_t, int32_t*, const ITextStyleRuns*, double) override { return CSize(); }
    void drawTextBlock(const CRect&, const String&, double, double, bool, const ITextStyleRuns*, double) override {}
    void drawImage(const CPoint&, IImage&, const CRect*) override { ++images; }
    void drawScaledImage(const CRect&, IImage&, const CRect*) override {}
    void drawIcon(const CPoint&, IIcon&) override {}
    void flush() override {}
};

}  // namespace

TEST(CImageAnimation, PlaysOneFrameThatNeverChanges) {
    auto animation = create<CImageAnimation>(rgbaImage(3, 2, std::vector<uint32_t>(6, 0)));
    EXPECT_EQ(animation->getSize(), CSize(3, 2));
    P<IAnimationState> state = animation->createState();
    EXPECT_TRUE(state->advance());
    EXPECT_FALSE(state->advance());
    EXPECT_EQ(state->getDelay(), -1);
    state->reset();
    EXPECT_TRUE(state->advance());
    EXPECT_EQ(state->getDelay(), -1);
    EXPECT_EQ(state->getAnimation().get(), static_cast<IAnimation*>(animation.get()));
    CountingDraw draw;
    state->paint(draw, CPoint(1, 2), nullptr);
    EXPECT_EQ(draw.images, 1);
}

TEST(CAnimationManager, WrapsImageLoadersAndChoosesByExtensionForURIs) {
    auto images = create<CImageManager>();
    images->addLoader(create<StillLoader>());
    auto manager = create<CAnimationManager>();
    manager->addLoader(create<CImageAnimationLoader>(P<IImageLoader>(images)));

    const std::filesystem::path folder = kiln::test::makeTempDir("anim");
    kiln::test::writeText(folder / "a.still", "IMG");
    kiln::test::writeText(folder / "a.other", "IMG");
    P<IAnimation> animation = manager->loadAnimationFromURI(*imagingtest::fileURI(folder / "a.still"), PFrail<IValueList>());
    EXPECT_NE(dynamic_cast<CImageAnimation*>(animation.get()), nullptr);
    EXPECT_EQ(animation->getSize(), CSize(3, 2));
    // Only the extension decides for URIs, even when a loader could read the content.
    EXPECT_EQ(manager->tryLoadAnimationFromURI(*imagingtest::fileURI(folder / "a.other"), PFrail<IValueList>()), nullptr);
    EXPECT_THROW(manager->loadAnimationFromURI(*imagingtest::fileURI(folder / "a.other"), PFrail<IValueList>()),
                 CFileFormatNotSupportedError);
    // Streams try every loader.
    const std::vector<uint8_t> data{'I', 'M', 'G'};
    EXPECT_NE(manager->tryLoadAnimationFromStream(create<imagingtest::ForwardOnlyStream>(data), PFrail<IValueList>()),
              nullptr);

    // After removeLoader, URIs give null until loaders are added, while streams still try what is left.
    auto extra = create<CImageAnimationLoader>(P<IImageLoader>(create<StillLoader>()));
    manager->addLoader(extra);
    manager->removeLoader(extra.get());
    EXPECT_EQ(manager->tryLoadAnimationFromURI(*imagingtest::fileURI(folder / "a.still"), PFrail<IValueList>()), nullptr);
    EXPECT_NE(manager->tryLoadAnimationFromStream(imagingtest::memoryStream(data), PFrail<IValueList>()), nullptr);
}
