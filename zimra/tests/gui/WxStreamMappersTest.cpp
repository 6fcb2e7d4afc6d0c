// wx streams over framework streams: PNG images saved and loaded through them, checked by pngcheck and
// identify; the framework stream's end, short reads and failures as wx sees them, and as framework streams over
// those wx streams pass them on.
#include <gtest/gtest.h>

#include <wx/image.h>
#include <wx/log.h>

#include <algorithm>
#include <string>

#include "testsupport/Fixtures.h"
#include "testsupport/RunTool.h"
#include "testsupport/TempHome.h"
#include "zimra/CGlobalObjFactory.h"
#include "zimra/CEndOfStreamError.h"
#include "zimra/CException.h"
#include "zimra/CObject.h"
#include "zimra/CStreamError.h"
#include "zimra/Create.h"
#include "zimra/IPathes.h"
#include "zimra/IStreamManager.h"
#include "zimra/StringConversion.h"
#include "zimra/gui/wx/JngStreamConverters.h"
#include "zimra/gui/wx/WxStreamMappers.h"

namespace {

// Serves the bytes of a text, at most `piece` at a time, and fails with the framework's stream error once
// `failAt` bytes have been read.
class MapperTestInStream : public zimra::CObject, public virtual zimra::IInStream {
public:
    MapperTestInStream(std::string bytes, int32_t piece, size_t failAt = std::string::npos)
        : bytes(std::move(bytes)), piece(piece), failAt(failAt) {}

    int64_t getPosition() override { return static_cast<int64_t>(at); }
    int64_t getSize() override { return static_cast<int64_t>(bytes.size()); }
    bool isClosed() override { return false; }
    void close() override {}
    zimra::P<zimra::IURI> getURI() override { return nullptr; }
    void readFully(void*, int32_t) override { ADD_FAILURE() << "the mapper reads what there is"; }
    int32_t read(void* destination, int32_t n) override {
        if (at >= failAt)
            throw zimra::CStreamError(zimra::String("The test stream fails here."));
        const size_t count = std::min({static_cast<size_t>(n), static_cast<size_t>(piece), bytes.size() - at,
                                       failAt - at});
        std::copy_n(bytes.data() + at, count, static_cast<char*>(destination));
        at += count;
        return static_cast<int32_t>(count);
    }
    int32_t readSome(void* destination, int32_t n) override { return read(destination, n); }
    void skipFully(int32_t) override {}
    int32_t skip(int32_t) override { return 0; }
    int32_t skipSome(int32_t) override { return 0; }
    bool isEndOfStream() override { return at >= bytes.size(); }

private:
    std::string bytes;
    int32_t piece;
    size_t failAt;
    size_t at = 0;
};

zimra::P<zimra::IURI> mapperTestUri(const std::filesystem::path& path) {
    return zimra::get<zimra::IPathes>()->pathToURI(zimra::fromUTF8(path.string()));
}

// A picture whose every pixel differs from its neighbours, so that a lost or moved byte shows.
wxImage mapperTestPicture() {
    wxImage image(37, 23);
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            image.SetRGB(x, y, static_cast<unsigned char>(x * 7), static_cast<unsigned char>(y * 11),
                         static_cast<unsigned char>(x * y));
    return image;
}

bool samePixels(const wxImage& a, const wxImage& b) {
    return a.IsOk() && b.IsOk() && a.GetWidth() == b.GetWidth() && a.GetHeight() == b.GetHeight() &&
           std::equal(a.GetData(), a.GetData() + a.GetWidth() * a.GetHeight() * 3, b.GetData());
}

class WxStreamMappers : public ::testing::Test {
protected:
    void SetUp() override {
        KILN_REQUIRE_TOOL("pngcheck");
        KILN_REQUIRE_TOOL("identify");
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxImage::AddHandler(new wxPNGHandler);
    }
    std::filesystem::path dir = kiln::test::makeTempDir("wxstreams");
    zimra::P<zimra::IStreamManager> streams = zimra::get<zimra::IStreamManager>();
};

TEST_F(WxStreamMappers, APngSavedIntoAFrameworkFileIsWholeAndLoadsBackWhateverPiecesTheReadsDeliver) {
    const std::filesystem::path file = dir / "picture.png";
    {
        zimra::P<zimra::IOutStream> out = streams->createOutStream(*mapperTestUri(file), 0, 2, false);
        wxutil::CwxOutStreamMapper mapper(*out);
        ASSERT_TRUE(mapperTestPicture().SaveFile(mapper, "image/png"));
        out->close();
    }
    const kiln::test::ToolResult check = kiln::test::runTool({"pngcheck", file.string()});
    EXPECT_TRUE(check.ok()) << check.out;
    EXPECT_EQ(kiln::test::runTool({"identify", "-format", "%w %h", file.string()}).out, "37 23");

    {
        zimra::P<zimra::IInStream> in = streams->createInStream(*mapperTestUri(file), 1);
        wxutil::CwxInStreamMapper mapper(*in);
        wxImage loaded;
        ASSERT_TRUE(loaded.LoadFile(mapper, "image/png", -1));
        EXPECT_TRUE(samePixels(loaded, mapperTestPicture()));
    }
    const std::string bytes = kiln::test::readText(file);
    for (int32_t piece : {1, 3, 4096}) {
        MapperTestInStream in(bytes, piece);
        wxutil::CwxInStreamMapper mapper(in);
        wxImage loaded;
        ASSERT_TRUE(loaded.LoadFile(mapper, "image/png", -1)) << piece;
        EXPECT_TRUE(samePixels(loaded, mapperTestPicture())) << piece;
    }
}

TEST_F(WxStreamMappers, TheEndAndTheFailuresOfTheFrameworkStreamReachWx) {
    {  // the end of the framework stream is wx's end of stream
        MapperTestInStream in("0123456789", 4);
        wxutil::CwxInStreamMapper mapper(in);
        char buffer[100];
        EXPECT_EQ(mapper.Read(buffer, sizeof buffer).LastRead(), 10u);
        EXPECT_EQ(std::string(buffer, 10), "0123456789");
        EXPECT_TRUE(mapper.Eof());
    }
    wxLogNull quiet;
    std::string png;
    {
        const std::filesystem::path file = dir / "whole.png";
        ASSERT_TRUE(mapperTestPicture().SaveFile(file.string(), wxBITMAP_TYPE_PNG));
        png = kiln::test::readText(file);
    }
    {  // a framework stream that fails half way: wx is told, nothing is thrown through the PNG library
        MapperTestInStream in(png, 64, png.size() / 2);
        wxutil::CwxInStreamMapper mapper(in);
        wxImage loaded;
        EXPECT_FALSE(loaded.LoadFile(mapper, "image/png", -1));
        EXPECT_EQ(mapper.GetLastError(), wxSTREAM_READ_ERROR);
    }
    {  // a cut file ends early
        MapperTestInStream in(png.substr(0, png.size() / 2), 64);
        wxutil::CwxInStreamMapper mapper(in);
        wxImage loaded;
        EXPECT_FALSE(loaded.LoadFile(mapper, "image/png", -1));
        EXPECT_TRUE(mapper.Eof());
    }
    {  // a full disk: the stream tells that the save failed (wx's PNG handler answers true whatever happened)
        zimra::P<zimra::IOutStream> out = streams->createOutStream(*mapperTestUri("/dev/full"), 0, 3, false);
        wxutil::CwxOutStreamMapper mapper(*out);
        mapperTestPicture().SaveFile(mapper, "image/png");
        EXPECT_FALSE(mapper.IsOk());
        EXPECT_EQ(mapper.GetLastError(), wxSTREAM_WRITE_ERROR);
        EXPECT_EQ(mapper.Write("x", 1).LastWrite(), 0u);
    }
}

// Framework streams over the wx streams over framework streams: every byte passes both ways, an exact read
// past the end fails instead of passing off a short read, and a failed write is an error.
TEST_F(WxStreamMappers, FrameworkStreamsOverWxStreamsCheckExactReadsAndWrites) {
    MapperTestInStream source("0123456789abcdef", 3);
    wxutil::CwxInStreamMapper wxIn(source);
    auto in = zimra::create<wxjng::CStreamConverter>(wxIn);
    EXPECT_EQ(zimra::toUtf8Text(in->getURI()->toString()), "file:///c:/dummy/dummy.jng");
    char buffer[16] = {};
    in->readFully(buffer, 5);
    EXPECT_EQ(std::string(buffer, 5), "01234");
    EXPECT_EQ(in->skip(3), 3);
    EXPECT_EQ(in->read(buffer, 4), 4);
    EXPECT_EQ(std::string(buffer, 4), "89ab");
    EXPECT_THROW(in->readFully(buffer, 8), zimra::CEndOfStreamError);  // four bytes are left, not eight
    EXPECT_TRUE(in->isEndOfStream());
    EXPECT_EQ(in->read(buffer, 4), 0);

    const std::filesystem::path file = dir / "bytes.bin";
    {
        zimra::P<zimra::IOutStream> target = streams->createOutStream(*mapperTestUri(file), 0, 2, false);
        wxutil::CwxOutStreamMapper wxOut(*target);
        auto out = zimra::create<wxjng::COutStreamConverter>(wxOut);
        out->writeFully("framework", 9);
        EXPECT_EQ(out->write(" and wx", 7), 7);
        target->close();
    }
    EXPECT_EQ(kiln::test::readText(file), "framework and wx");
    zimra::P<zimra::IOutStream> full = streams->createOutStream(*mapperTestUri("/dev/full"), 0, 3, false);
    wxutil::CwxOutStreamMapper wxFull(*full);
    auto out = zimra::create<wxjng::COutStreamConverter>(wxFull);
    EXPECT_THROW(out->writeFully("lost", 4), zimra::CException);
    EXPECT_TRUE(out->isClosed());
}

}  // namespace
