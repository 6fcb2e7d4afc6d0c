// Tests of the icon factory: theme icons by name and MIME type, picture files, stock icons, and the packing
// of pixels into "embeddedresourceicon" URIs with readers that survive damaged text.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ValueTestText.h"
#include "testsupport/Fixtures.h"
#include "testsupport/RunTool.h"
#include "zimra/CError.h"
#include "zimra/Create.h"
#include "zimra/CInvalidArgError.h"
#include "testsupport/TempHome.h"
#include "zimra/CParseError.h"
#include "zimra/CURI.h"
#include "zimra/posix/CFileSystem.h"
#include "zimra/posix/CFileVersion.h"
#include "zimra/posix/CIconFactory.h"
#include "zimra/posix/CPathes.h"
#include "zimra/posix/ShellItems.h"

using namespace zimra;
using namespace zimra::posix;
using valuetest::str;
using valuetest::utf8;
namespace fs = std::filesystem;

namespace {

P<IURI> uri(const std::string& text) {
    return createURI(str(text));
}

P<CIconFactory> fixtureFactory() {
    const fs::path root = kiln::test::fixture("fs/icons");
    return create<CIconFactory>(std::vector<std::string>{root.string()}, "KilnTest");
}

// The path of the file a URI's icon was resolved to, relative to the fixture icons; "none" without icon.
std::string resolved(IIconFactory& factory, const std::string& text, int32_t size = 16) {
    const P<IIcon> icon = factory.tryGetIcon(*uri(text), size, size);
    if (!icon)
        return "none";
    const std::string path = utf8(icon->getFileURI()->getPath());
    return fs::path(path).lexically_relative(kiln::test::fixture("fs/icons")).string();
}

}  // namespace

TEST(CIconFactory, ThemeAndMimeIconsFallBackToInheritedThemesAndGenericNames) {
    const P<CIconFactory> factory = fixtureFactory();
    struct Case {
        const char* uri;
        const char* file;
    };
    const Case cases[] = {
        {"themeicon:folder", "KilnTest/16x16/places/folder.png"},
        // "folder-open" is missing: the name without its last part serves.
        {"themeicon:folder-open", "KilnTest/16x16/places/folder.png"},
        // The specific icon of an inherited theme, at another size, beats the generic one of the theme.
        {"mimeicon:audio/flac", "hicolor/48x48/mimetypes/audio-flac.png"},
        {"mimeicon:audio/mpeg", "KilnTest/16x16/mimetypes/audio-x-generic.png"},
        {"mimeicon:video/mp4", "KilnTest/16x16/mimetypes/unknown.png"},
        {"mimeicon:nonsense", "KilnTest/16x16/mimetypes/unknown.png"},
        {"themeicon:kiln-app", "hicolor/scalable/apps/kiln-app.svg"},
        {"themeicon:../KilnTest/16x16/places/folder", "none"},
        {"themeicon:no-such-icon", "none"},
        {"winresicon:shell32.dll,-4", "none"},
        {"winsysicon:3", "none"},
        {"iconfile:/no/such/file.png", "none"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(resolved(*factory, c.uri), c.file) << c.uri;

    const fs::path folderIcon = kiln::test::fixture("fs/icons/KilnTest/16x16/places/folder.png");
    EXPECT_EQ(resolved(*factory, "iconfile:" + folderIcon.string()), "KilnTest/16x16/places/folder.png");
    EXPECT_EQ(resolved(*factory, "file://" + folderIcon.string()), "KilnTest/16x16/places/folder.png");
    EXPECT_THROW(factory->tryGetIcon(*uri("winsysicon:three"), 16, 16), CParseError);
    try {
        factory->getIcon(*uri("themeicon:no-such-icon"), 16, 16);
        ADD_FAILURE();
    } catch (const CError& error) {
        EXPECT_EQ(utf8(error.getMessage()), "Error loading icon themeicon:no-such-icon");
    }
    // The resolved theme pictures are real PNG files.
    KILN_REQUIRE_TOOL("file");
    const kiln::test::ToolResult type = kiln::test::runTool({"file", "-b", "--mime-type", folderIcon.string()});
    EXPECT_EQ(type.out, "image/png\n");
}

TEST(CIconFactory, StockIconsHaveThemeNames) {
    const P<CIconFactory> factory = fixtureFactory();
    EXPECT_EQ(utf8(factory->getStockIconUri(3)->toString()), "themeicon:folder");
    EXPECT_EQ(utf8(factory->getStockIconUri(4)->toString()), "themeicon:folder-open");
    EXPECT_EQ(utf8(factory->getStockIconUri(12)->toString()), "themeicon:system-file-manager");
    EXPECT_EQ(utf8(factory->getStockIconUri(99)->toString()), utf8(factory->getStockIconUri(0)->toString()));
    EXPECT_EQ(utf8(factory->getStockIconUri(-1)->toString()), "themeicon:unknown");
}

TEST(CIconFactory, EmbeddedIconsRoundTripTheirPixelsExactly) {
    const P<CIconFactory> factory = fixtureFactory();
    for (const auto& [width, height] : std::vector<std::pair<int, int>>{{16, 16}, {1, 1}, {5, 3}, {63, 2}, {256, 1}}) {
        std::vector<uint8_t> pixels(static_cast<size_t>(width * height * 4));
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = static_cast<uint8_t>(i * 31 + i / 7);
        const P<IURI> packed = factory->makeEmbeddedIconUri(pixels.data(), width * 4, height);
        // Through the URI's text, as settings keep it.
        const P<IIcon> icon = factory->getIcon(*uri(utf8(packed->toString())), 99, 99);
        EXPECT_EQ(icon->getWidth(), width);
        EXPECT_EQ(icon->getHeight(), height);
        EXPECT_EQ(icon->getPixels(), pixels) << width << "x" << height;
        EXPECT_FALSE(icon->getFileURI());

        // A bottom-up bitmap walked from its top row with a negative stride gives the same icon.
        std::vector<uint8_t> flipped(pixels.size());
        for (int y = 0; y < height; ++y)
            std::copy_n(pixels.begin() + y * width * 4, width * 4, flipped.begin() + (height - 1 - y) * width * 4);
        const P<IURI> fromBottomUp =
            factory->makeEmbeddedIconUri(flipped.data() + (height - 1) * width * 4, -width * 4, height);
        EXPECT_EQ(utf8(fromBottomUp->toString()), utf8(packed->toString()));
    }
    // The layout: width and height little-endian, then the pixels, as Base64 text (checked by base64 -d).
    const uint8_t pixel[4] = {1, 2, 3, 4};
    const std::string text = utf8(factory->makeEmbeddedIconUri(pixel, 4, 1)->getSchemeSpecificPart());
    KILN_REQUIRE_TOOL("base64");
    const std::string padded = text + std::string((4 - text.size() % 4) % 4, '=');
    const kiln::test::ToolResult decoded = kiln::test::runTool({"base64", "-d"}, padded);
    ASSERT_TRUE(decoded.ok()) << decoded.err;
    EXPECT_EQ(decoded.out, std::string("\x01\0\0\0\x01\0\0\0\x01\x02\x03\x04", 12));

    EXPECT_THROW(factory->makeEmbeddedIconUri(nullptr, 64, 16), CInvalidArgError);
    EXPECT_THROW(factory->makeEmbeddedIconUri(pixel, 2, 1), CInvalidArgError);
    EXPECT_THROW(factory->makeEmbeddedIconUri(pixel, 4, 0), CInvalidArgError);

    // The file system's own icon is such a URI, of 16 x 16 pixels in blue, green, red, alpha order.
    const P<IBase> image = create<CFileSystem>()->getImage();
    ASSERT_TRUE(image);
    const P<IIcon> own = factory->getIcon(dynamic_cast<IURI&>(*image), 16, 16);
    ASSERT_EQ(own->getPixels().size(), 1024u);
    for (size_t i = 0; i < 1024; i += 4) {
        EXPECT_EQ(own->getPixels()[i], CFileSystem::kIconPixels[i + 2]);
        EXPECT_EQ(own->getPixels()[i + 2], CFileSystem::kIconPixels[i]);
        EXPECT_EQ(own->getPixels()[i + 3], CFileSystem::kIconPixels[i + 3]);
    }
}

TEST(CIconFactory, DamagedEmbeddedIconsGiveNoIcon) {
    const P<CIconFactory> factory = fixtureFactory();
    const std::string good = utf8(factory->makeEmbeddedIconUri(std::vector<uint8_t>(64, 7).data(), 16, 4)->toString());
    const std::vector<std::string> bad = {
        "embeddedresourceicon:",
        "embeddedresourceicon:EAAAAA",                  // the height is missing
        good.substr(0, good.size() - 3),                // the last pixels are missing
        "embeddedresourceicon:AAAAAAEAAAA",             // width 0
        "embeddedresourceicon:_____wEAAAA",             // no Base64 text
        "embeddedresourceicon://///wEAAAA",             // width -1
        "embeddedresourceicon:AQAAAP///38",             // height 2^31 - 1
        "embeddedresourceicon:AAABAAAAAQA",             // 65536 x 65536 pixels
        "embeddedresourceicon:EAAAABAAAAA%00AAAA",      // a zero byte inside
        "embeddedresourceicon:EAAA*ABAAAAA",
    };
    for (const std::string& text : bad) {
        EXPECT_FALSE(factory->tryGetIcon(*uri(text), 16, 16)) << text;
        EXPECT_THROW(factory->getIcon(*uri(text), 16, 16), CError) << text;
    }
    EXPECT_THROW(CIconFactory::decodeEmbeddedIcon(String(u"EAAAAA")), CParseError);
}

TEST(ShellItems, ShellIconsAndIconURIsLoadThroughTheFactoryOrGiveNone) {
    const P<CIconFactory> factory = fixtureFactory();
    const fs::path folder = kiln::test::makeTempDir("items");
    const P<IIcon> icon = getShellIcon(*CPathes::uriOfPath(folder.string() + "/"), false, factory.get());
    ASSERT_TRUE(icon);
    EXPECT_EQ(fs::path(utf8(icon->getFileURI()->getPath())).filename(), "folder.png");
    EXPECT_FALSE(getShellIcon(*uri("file:///no/such/item"), false, factory.get()));
    EXPECT_FALSE(getShellIcon(*uri("http://127.0.0.1/x"), true, factory.get()));
    EXPECT_TRUE(loadIconFromUri(*uri("themeicon:folder"), 16, 16, factory.get()));
    EXPECT_THROW(loadIconFromUri(*uri("winsysicon:three"), 16, 16, factory.get()), CParseError);
    EXPECT_FALSE(loadIconFromUri(*uri("themeicon:no-such-icon"), 16, 16, factory.get()));
    const CFileVersion version(0x00020003u, 0x0004000Au);
    EXPECT_EQ(utf8(version.toString()), "2.3.4.10");
}
