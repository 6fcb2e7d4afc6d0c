// Shared helpers of the imaging tests.
#include "ImagingTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "testsupport/Fixtures.h"
#include "testsupport/RunTool.h"
#include "zimra/gui/imaging/IImageScan.h"

namespace imagingtest {

std::vector<uint8_t> rgbaBytes(zimra::gui::IImage& image) {
    const zimra::CSize size = image.getSize();
    P<zimra::gui::IImageScan> scan = image.createScan(*CRGBAPixelFormat::createRGBA32());
    std::vector<uint8_t> bytes;
    for (int32_t y = 0; y < size.height && scan->nextLine(); ++y) {
        const uint8_t* line = scan->getLine(0);
        bytes.insert(bytes.end(), line, line + size.width * 4);
    }
    return bytes;
}

void convert(const std::vector<std::string>& arguments) {
    KILN_REQUIRE_TOOL("convert");
    std::vector<std::string> argv{"convert"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    const kiln::test::ToolResult result = kiln::test::runTool(argv);
    ASSERT_TRUE(result.ok()) << "convert failed: " << result.err;
}

Decoded decodeWithImageMagick(const std::filesystem::path& file) {
    Decoded decoded;
    if (kiln::test::findTool("identify").empty()) {
        ADD_FAILURE() << "ImageMagick's identify is missing (Debian package imagemagick)";
        return decoded;
    }
    const kiln::test::ToolResult size =
        kiln::test::runTool({"identify", "-format", "%w %h", file.string() + "[0]"});
    if (!size.ok()) {
        ADD_FAILURE() << "identify refused " << file << ": " << size.err;
        return decoded;
    }
    decoded.width = std::atoi(size.out.c_str());
    decoded.height = std::atoi(size.out.substr(size.out.find(' ') + 1).c_str());
    const std::filesystem::path raw = file.string() + ".rgba";
    const kiln::test::ToolResult pixels =
        kiln::test::runTool({"convert", file.string() + "[0]", "-depth", "8", "rgba:" + raw.string()});
    if (!pixels.ok()) {
        ADD_FAILURE() << "convert refused " << file << ": " << pixels.err;
        return decoded;
    }
    decoded.rgba = kiln::test::readFile(raw);
    return decoded;
}

int maxDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    if (a.size() != b.size())
        return 256;
    int worst = 0;
    for (size_t i = 0; i < a.size(); ++i)
        worst = std::max(worst, std::abs(int{a[i]} - int{b[i]}));
    return worst;
}

}  // namespace imagingtest
