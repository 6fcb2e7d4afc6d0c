// The image manager's choice of loaders (by extension, by trial, with markers between trials), its savers, and
// the BMP saver checked by ImageMagick.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ImagingTestSupport.h"
#include "testsupport/Fixtures.h"
#include "testsupport/TempHome.h"
#include "zimra/CError.h"
#include "zimra/CFileFormatNotSupportedError.h"
#include "zimra/CGlobalObjFactory.h"
#include "zimra/gui/imaging/CBitmapImageSaver.h"
#include "zimra/gui/imaging/CImageConversionError.h"
#include "zimra/gui/imaging/CImageManager.h"
#include "zimra/gui/imaging/ImageLoaderSupport.h"

using namespace zimra;
using namespace zimra::gui;
using imagingtest::pixelAt;
using imagingtest::rgbaImage;
using imagingtest::utf8;

namespace {

// Loads a 1 × 1 image of colour `id` from data that starts with its signature, after reading 4 bytes.
class FakeLoader : public CObject, public virtual IImageLoader {
public:
    FakeLoader(uint32_t id, std::string signature, std::vector<const char*> names, std::string& log)
        : id(id), signature(std::move(signature)), names(std::move(names)), log(log) {}

    P<IImage> tryLoadFromStream(const P<IInStream>& stream, const PFrail<IValueList>&) override {
        log += std::to_string(id) + " ";
        char head[4] = {};
        const int32_t got = stream->read(head, 4);
        if (std::string(head, static_cast<size_t>(got)) != signature)
            return nullptr;
        return rgbaImage(1, 1, {id});
    }
    P<IImage> tryLoadFromURI(const IURI& uri, const PFrail<IValueList>& options) override {
        log += "uri" + std::to_string(id) + " ";
        if (!passesExtensionTest(&uri, *getFileExtensions()))
            return nullptr;
        return tryLoadFromStream(openForReading(uri), options);
    }
    P<IImage> loadFromStream(const P<IInStream>& stream, const PFrail<IValueList>& options) override {
        return imageOrNotSupported(tryLoadFromStream(stream, options), stream->getURI().get());
    }
    P<IImage> loadFromURI(const IURI& uri, const PFrail<IValueList>& options) override {
        return imageOrNotSupported(tryLoadFromURI(uri, options), &uri);
    }
    P<IConstEnum> getFileExtensions() override {
        if (names.size() == 1)
            return makeExtensionList({names[0]});
        return makeExtensionList({names[0], names[1]});
    }

private:
    uint32_t id;
    std::string signature;
    std::vector<const char*> names;
    std::string& log;
};

std::vector<uint8_t> bytes(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

uint32_t idOf(const P<IImage>& image) {
    auto* rgba = cast<IRGBAImage>(image.get());
    return rgba ? pixelAt(*rgba, 0, 0) : 0;
}

struct Managed {
    std::string log;
    P<CImageManager> manager = create<CImageManager>();
    Managed() {
        manager->addLoader(create<FakeLoader>(1, "GIF8", std::vector<const char*>{".gif"}, log));
        manager->addLoader(create<FakeLoader>(2, "\x89PNG", std::vector<const char*>{".png", ".jng"}, log));
        manager->addLoader(create<FakeLoader>(3, "\xFF\xD8\xFF\xE0", std::vector<const char*>{".jpg", ".jpeg"}, log));
    }
};

}  // namespace

TEST(CImageManager, TriesLoadersNewestFirstFromTheSamePosition) {
    for (bool forwardOnly : {false, true}) {
        Managed m;
        const std::vector<uint8_t> gif = bytes("GIF89a....");
        P<IInStream> stream = forwardOnly ? P<IInStream>(create<imagingtest::ForwardOnlyStream>(gif))
                                          : P<IInStream>(imagingtest::memoryStream(gif));
        EXPECT_EQ(idOf(m.manager->tryLoadFromStream(stream, PFrail<IValueList>())), 1u) << forwardOnly;
        EXPECT_EQ(m.log, "3 2 1 ");
    }
}

TEST(CImageManager, AFileNamedAfterTheWrongFormatStillReachesItsLoader) {
    // A PNG named .gif: the GIF loader reads and fails first; the PNG loader must see the whole file.
    Managed m;
    const CURI name(String("file:///pictures/photo.GIF"));
    auto stream = create<imagingtest::ForwardOnlyStream>(bytes("\x89PNG rest"), &name);
    EXPECT_EQ(idOf(m.manager->loadFromStream(stream, PFrail<IValueList>())), 2u);
    EXPECT_EQ(m.log, "1 3 2 ");  // the extension's loader first, and only once
}

TEST(CImageManager, UnknownDataGivesNullOrTheFormatError) {
    Managed m;
    EXPECT_EQ(m.manager->tryLoadFromStream(imagingtest::memoryStream(bytes("nothing")), PFrail<IValueList>()),
              nullptr);
    const CURI name(String("file:///x/unknown.bin"));
    EXPECT_THROW(m.manager->loadFromStream(imagingtest::memoryStream(bytes("nothing"), &name), PFrail<IValueList>()),
                 CFileFormatNotSupportedError);
}

TEST(CImageManager, FindsLoadersByExtensionAndFallsBackToTrials) {
    Managed m;
    const std::filesystem::path folder = kiln::test::makeTempDir("images");
    kiln::test::writeText(folder / "a.GIF", "GIF89a");
    kiln::test::writeText(folder / "b.jpeg", "\xFF\xD8\xFF\xE0");
    EXPECT_EQ(idOf(m.manager->loadFromURI(*imagingtest::fileURI(folder / "a.GIF"), PFrail<IValueList>())), 1u);
    EXPECT_EQ(m.log, "uri1 1 ");

    // A later loader for the same extension takes it over.
    std::string otherLog;
    m.manager->addLoader(create<FakeLoader>(4, "GIF8", std::vector<const char*>{".gif"}, otherLog));
    m.log.clear();
    EXPECT_EQ(idOf(m.manager->loadFromURI(*imagingtest::fileURI(folder / "a.GIF"), PFrail<IValueList>())), 4u);

    // Removing any loader forgets every extension; the oldest-first trial of all loaders still finds it.
    P<CImageManager> fresh = create<CImageManager>();
    std::string log;
    auto gifLoader = create<FakeLoader>(1, "GIF8", std::vector<const char*>{".gif"}, log);
    auto jpegLoader = create<FakeLoader>(3, "\xFF\xD8\xFF\xE0", std::vector<const char*>{".jpg", ".jpeg"}, log);
    fresh->addLoader(gifLoader);
    fresh->addLoader(jpegLoader);
    fresh->removeLoader(jpegLoader.get());
    fresh->addLoader(create<FakeLoader>(5, "zzzz", std::vector<const char*>{".zz"}, log));
    log.clear();
    EXPECT_EQ(idOf(fresh->loadFromURI(*imagingtest::fileURI(folder / "a.GIF"), PFrail<IValueList>())), 1u);
    EXPECT_EQ(log, "uri1 1 ");
    fresh->removeLoader(gifLoader.get());
    log.clear();
    try {
        fresh->loadFromURI(*imagingtest::fileURI(folder / "a.GIF"), PFrail<IValueList>());
        ADD_FAILURE() << "no loader should take it";
    } catch (const CError& error) {
        EXPECT_EQ(utf8(error.getMessage()).rfind("could not find a valid image loader for uri: file://", 0), 0u);
    }
}

TEST(CImageManager, ListsEveryLoadersExtensionsInOrder) {
    Managed m;
    P<IConstEnum> names = m.manager->getFileExtensions();
    std::string all;
    while (names->hasMoreElements())
        all += utf8(String(cast<IString>(names->nextConst().get()))) + " ";
    EXPECT_EQ(all, ".gif .png .jng .jpg .jpeg ");
}

TEST(CImageManager, AsksSaversNewestFirstAndKnowsTheBitmapSaver) {
    P<IImageManager> global = get<IImageManager>();
    EXPECT_TRUE(global->canSave(nullptr, PFrail<IValueList>()));
    const P<CObject> someFormat = create<CObject>();
    EXPECT_FALSE(global->canSave(someFormat.get(), PFrail<IValueList>()));
    auto image = rgbaImage(1, 1, {0xFF0000FF});
    auto out = imagingtest::memoryStream({});
    EXPECT_FALSE(global->trySaveToStream(*image, out, someFormat.get(), PFrail<IValueList>()));
    EXPECT_THROW(global->saveToStream(*image, out, someFormat.get(), PFrail<IValueList>()),
                 CFileFormatNotSupportedError);
    EXPECT_EQ(out->getSize(), 0);
}

TEST(CBitmapImageSaver, WritesTheHeaderAndRowsBottomUp) {
    CBitmapImageSaver saver;
    auto small = rgbaImage(2, 1, {0xFF0000FF, 0x8000FF00});
    auto out = imagingtest::memoryStream({});
    ASSERT_TRUE(saver.trySaveToStream(*small, out, nullptr, PFrail<IValueList>()));
    const std::vector<uint8_t> file(out->getMemoryBlock()->getData(),
                                    out->getMemoryBlock()->getData() + out->getMemoryBlock()->getSize());
    ASSERT_EQ(file.size(), 62u);
    const auto u32 = [&](size_t at) { return file[at] | file[at + 1] << 8 | file[at + 2] << 16 | file[at + 3] << 24; };
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[1], 'M');
    EXPECT_EQ(u32(2), 62u);
    EXPECT_EQ(u32(10), 54u);
    EXPECT_EQ(u32(18), 2u);
    EXPECT_EQ(u32(22), 1u);
    EXPECT_EQ(u32(34), 8u);
    EXPECT_EQ(u32(38), 2835u);
    EXPECT_EQ(std::vector<uint8_t>(file.begin() + 54, file.end()),
              (std::vector<uint8_t>{0, 0, 255, 255, 0, 255, 0, 128}));

    // A picture with a distinct top and bottom: ImageMagick must see it the right way up.
    const std::filesystem::path folder = kiln::test::makeTempDir("bmp");
    std::vector<uint32_t> pixels;
    for (uint32_t y = 0; y < 3; ++y)
        for (uint32_t x = 0; x < 4; ++x)
            pixels.push_back(0xFF000000u | (y * 100) << 8 | x * 60);
    auto picture = rgbaImage(4, 3, pixels);
    saver.saveToURI(*picture, *imagingtest::fileURI(folder / "p.bmp"), nullptr, PFrail<IValueList>());
    const imagingtest::Decoded decoded = imagingtest::decodeWithImageMagick(folder / "p.bmp");
    ASSERT_EQ(decoded.width, 4);
    ASSERT_EQ(decoded.height, 3);
    std::vector<uint8_t> rgbOnly, expected;
    const std::vector<uint8_t> ours = imagingtest::rgbaBytes(*picture);
    for (size_t i = 0; i < ours.size(); i += 4) {
        rgbOnly.insert(rgbOnly.end(), decoded.rgba.begin() + static_cast<long>(i), decoded.rgba.begin() + static_cast<long>(i) + 3);
        expected.insert(expected.end(), ours.begin() + static_cast<long>(i), ours.begin() + static_cast<long>(i) + 3);
    }
    EXPECT_EQ(rgbOnly, expected);
}

TEST(CBitmapImageSaver, ConvertsOtherFormatsAndWritesNothingWhenConversionFails) {
    CBitmapImageSaver saver;
    auto rgb = create<CRGBAImage>(1, 1, *CRGBAPixelFormat::createRGB24());
    rgb->getPixels()[0] = 10;
    rgb->getPixels()[1] = 20;
    rgb->getPixels()[2] = 30;
    auto out = imagingtest::memoryStream({});
    ASSERT_TRUE(saver.trySaveToStream(*rgb, out, nullptr, PFrail<IValueList>()));
    const uint8_t* data = out->getMemoryBlock()->getData();
    EXPECT_EQ(std::vector<uint8_t>(data + 54, data + 58), (std::vector<uint8_t>{30, 20, 10, 255}));

    class Unconvertible : public CRGBAImage {
    public:
        Unconvertible() : CRGBAImage(1, 1, *CRGBAPixelFormat::createRGBA32()) {}
        P<IImageScan> createScan(const IPixelFormat&, const CRect*, IImageScanConverterFactory*) override {
            throw CImageConversionError(String("test"));
        }
    };
    auto unconvertible = create<Unconvertible>();
    auto empty = imagingtest::memoryStream({});
    EXPECT_THROW(saver.trySaveToStream(*unconvertible, empty, nullptr, PFrail<IValueList>()), CImageConversionError);
    EXPECT_EQ(empty->getSize(), 0);
}
