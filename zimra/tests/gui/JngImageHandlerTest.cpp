// wx's JNG image handler over the framework's loader and saver: installed once, reads JNG files ImageMagick
// writes, and writes files ImageMagick reads with the same colour and transparency.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <wx/image.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include "testsupport/Fixtures.h"
#include "testsupport/RunTool.h"
#include "testsupport/TempHome.h"
#include "zimra/CEndOfStreamError.h"
#include "zimra/Create.h"
#include "zimra/StringConversion.h"
#include "zimra/gui/wx/CwxJngImageHandler.h"
#include "zimra/gui/wx/JngStreamConverters.h"

namespace {

int jngHandlerCount() {
    int count = 0;
    for (wxList::compatibility_iterator node = wxImage::GetHandlers().GetFirst(); node; node = node->GetNext())
        if (static_cast<wxImageHandler*>(node->GetData())->GetMimeType() == "image/x-jng")
            ++count;
    return count;
}

// ImageMagick's decode of a file as 8-bit R, G, B, A bytes.
std::vector<uint8_t> imageMagickRgba(const std::filesystem::path& file) {
    const std::filesystem::path raw = file.string() + ".rgba";
    const kiln::test::ToolResult result =
        kiln::test::runTool({"convert", file.string(), "-depth", "8", "rgba:" + raw.string()});
    EXPECT_TRUE(result.ok()) << result.err;
    return result.ok() ? kiln::test::readFile(raw) : std::vector<uint8_t>{};
}

std::vector<uint8_t> wxRgba(const wxImage& image) {
    std::vector<uint8_t> bytes;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            bytes.insert(bytes.end(), {image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y),
                                       image.HasAlpha() ? image.GetAlpha(x, y) : uint8_t{255}});
    return bytes;
}

int worstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int channel = -1) {
    if (a.size() != b.size())
        return 256;
    int worst = 0;
    for (size_t i = 0; i < a.size(); ++i)
        if (channel < 0 || static_cast<int>(i % 4) == channel)
            worst = std::max(worst, std::abs(int{a[i]} - int{b[i]}));
    return worst;
}

// Saves through the handler into a file for ImageMagick.
std::filesystem::path saveJng(wxImage& image, const std::filesystem::path& file) {
    wxMemoryOutputStream out;
    EXPECT_TRUE(image.SaveFile(out, "image/x-jng"));
    std::vector<uint8_t> bytes(out.GetLength());
    out.CopyTo(bytes.data(), bytes.size());
    kiln::test::writeFile(file, bytes.data(), bytes.size());
    return file;
}

// A wx stream that can neither seek nor tell its size, as a pipe or a socket is.
class UnsizedWxStream : public wxInputStream {
public:
    explicit UnsizedWxStream(std::vector<uint8_t> bytes) : bytes(std::move(bytes)) {}
    bool IsSeekable() const override { return false; }
    wxFileOffset GetLength() const override { return wxInvalidOffset; }

protected:
    size_t OnSysRead(void* buffer, size_t size) override {
        const size_t n = std::min(size, bytes.size() - at);
        std::copy_n(bytes.data() + at, n, static_cast<uint8_t*>(buffer));
        at += n;
        if (n == 0)
            m_lasterror = wxSTREAM_EOF;
        return n;
    }

private:
    std::vector<uint8_t> bytes;
    size_t at = 0;
};

// A wx stream that takes nothing, as a full disk does.
class RefusingWxStream : public wxOutputStream {
protected:
    size_t OnSysWrite(const void*, size_t) override {
        m_lasterror = wxSTREAM_WRITE_ERROR;
        return 0;
    }
};

}  // namespace

TEST(CStreamConverter, ReadsWxStreamsWithoutSizeAndReportsShortReads) {
    const std::vector<uint8_t> bytes{1, 2, 3, 4, 5, 6, 7};
    UnsizedWxStream wxStream(bytes);
    auto stream = zimra::create<wxjng::CStreamConverter>(wxStream);
    EXPECT_EQ(stream->getSize(), -1);
    EXPECT_EQ(zimra::toUtf8Text(stream->getURI()->toString()), "file:///c:/dummy/dummy.jng");
    uint8_t got[8] = {};
    EXPECT_EQ(stream->read(got, 3), 3);
    EXPECT_EQ(got[2], 3);
    EXPECT_EQ(stream->skip(1), 1);
    // Three bytes are left: an exact read of four fails instead of passing off a short read.
    EXPECT_THROW(stream->readFully(got, 4), zimra::CEndOfStreamError);
}

TEST(CwxJngImageHandler, IsInstalledOnceAndReadsWhatImageMagickWrites) {
    KILN_REQUIRE_TOOL("convert");
    wxjng::AddJngImageHandler();
    wxjng::AddJngImageHandler();
    EXPECT_EQ(jngHandlerCount(), 1);
    wxImageHandler* handler = wxImage::FindHandler(static_cast<wxBitmapType>(wxjng::kJngBitmapType));
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(handler->GetName(), "jng ImageHandler");

    // 16 × 8 pixels, every channel varying, translucent.
    const std::filesystem::path dir = kiln::test::makeTempDir("wxjng");
    std::vector<uint8_t> raw;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
            raw.insert(raw.end(), {static_cast<uint8_t>(x * 16), static_cast<uint8_t>(y * 32),
                                   static_cast<uint8_t>((x + y) * 10), static_cast<uint8_t>(255 - x * 8 - y)});
    kiln::test::writeFile(dir / "source.rgba", raw.data(), raw.size());
    const kiln::test::ToolResult made = kiln::test::runTool(
        {"convert", "-size", "16x8", "-depth", "8", "rgba:" + (dir / "source.rgba").string(), "-quality", "95",
         (dir / "a.jng").string()});
    ASSERT_TRUE(made.ok()) << made.err;

    // Found by the file's extension, and read with its alpha.
    wxImage image;
    ASSERT_TRUE(image.LoadFile((dir / "a.jng").string(), wxBITMAP_TYPE_ANY));
    EXPECT_EQ(image.GetWidth(), 16);
    EXPECT_EQ(image.GetHeight(), 8);
    EXPECT_TRUE(image.HasAlpha());
    EXPECT_LE(worstDifference(wxRgba(image), imageMagickRgba(dir / "a.jng")), 2);

    // The same file from a stream without size.
    UnsizedWxStream unsized(kiln::test::readFile(dir / "a.jng"));
    wxImage piped;
    ASSERT_TRUE(piped.LoadFile(unsized, "image/x-jng"));
    EXPECT_EQ(wxRgba(piped), wxRgba(image));

    // A damaged file is a failed load, with no exception escaping into wx.
    std::vector<uint8_t> damaged = kiln::test::readFile(dir / "a.jng");
    damaged.resize(damaged.size() / 2);
    wxMemoryInputStream cut(damaged.data(), damaged.size());
    wxLogNull quiet;
    wxImage broken;
    EXPECT_FALSE(broken.LoadFile(cut, "image/x-jng"));
    EXPECT_FALSE(broken.IsOk());
    const char notAnImage[] = "not an image at all";
    wxMemoryInputStream text(notAnImage, sizeof notAnImage);
    EXPECT_FALSE(handler->CanRead(text));
}

TEST(CwxJngImageHandler, WritesAlphaMaskOrOpaquePixelsImageMagickReads) {
    KILN_REQUIRE_TOOL("convert");
    wxjng::AddJngImageHandler();
    const std::filesystem::path dir = kiln::test::makeTempDir("wxjngsave");
    wxImage picture(24, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 24; ++x)
            picture.SetRGB(x, y, static_cast<unsigned char>(x * 10), static_cast<unsigned char>(y * 15),
                           static_cast<unsigned char>(200 - x * 4));
    // Neither alpha nor mask: opaque everywhere, colours within JPEG's tolerance at quality 90.
    wxImage opaque = picture.Copy();
    const std::vector<uint8_t> opaqueRead = imageMagickRgba(saveJng(opaque, dir / "opaque.jng"));
    EXPECT_LE(worstDifference(opaqueRead, wxRgba(opaque)), 12);
    EXPECT_EQ(worstDifference(opaqueRead, wxRgba(opaque), 3), 0);

    // A mask colour: exactly its pixels (a block of magenta) become transparent.
    wxImage masked = picture.Copy();
    for (int y = 4; y < 12; ++y)
        for (int x = 8; x < 16; ++x)
            masked.SetRGB(x, y, 255, 0, 255);
    masked.SetMaskColour(255, 0, 255);
    const std::vector<uint8_t> maskedRead = imageMagickRgba(saveJng(masked, dir / "masked.jng"));
    ASSERT_EQ(maskedRead.size(), 24u * 16u * 4u);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 24; ++x) {
            const bool inMask = x >= 8 && x < 16 && y >= 4 && y < 12;
            const int alpha = maskedRead[static_cast<size_t>(y * 24 + x) * 4 + 3];
            EXPECT_TRUE(inMask ? alpha <= 8 : alpha >= 247) << x << "," << y << ": " << alpha;
        }

    // An alpha channel is kept (the alpha is a JPEG too).
    wxImage translucent = picture.Copy();
    translucent.SetAlpha();
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 24; ++x)
            translucent.SetAlpha(x, y, static_cast<unsigned char>(40 + x * 8));
    const std::filesystem::path translucentFile = saveJng(translucent, dir / "translucent.jng");
    EXPECT_LE(worstDifference(imageMagickRgba(translucentFile), wxRgba(translucent), 3), 8);
    // A stream that takes nothing makes the save fail.
    RefusingWxStream full;
    wxLogNull quiet;
    EXPECT_FALSE(translucent.SaveFile(full, "image/x-jng"));
    // And our own handler reads it back alike.
    wxImage again;
    ASSERT_TRUE(again.LoadFile(translucentFile.string(), wxBITMAP_TYPE_ANY));
    EXPECT_LE(worstDifference(wxRgba(again), wxRgba(translucent), 3), 8);
}
