// The engine against independent references: ImageMagick's statistics and operations, and NumPy for the
// filters, the white balance and the example profile, on PNG and JPEG images ImageMagick makes.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "testsupport/Fixtures.h"
#include "testsupport/RunTool.h"
#include "testsupport/TempHome.h"
#include "yrq/ImageAnalyzer.h"
#include "yrq/ImageProcessor.h"
#include "yrq/YRQ.h"

namespace fs = std::filesystem;
using kiln::test::runTool;

namespace {

constexpr int kWidth = 96, kHeight = 64;
const char* kPython = "/usr/bin/python3";  // Debian's interpreter, which has python3-numpy

struct Sample {
    std::string name;
    fs::path file;
    std::vector<uint8_t> rgb;
};

std::vector<uint8_t> rgbOf(const fs::path& file) {
    auto decoded = runTool({"convert", file.string(), "-depth", "8", "rgb:-"});
    EXPECT_TRUE(decoded.ok()) << decoded.err;
    return {decoded.out.begin(), decoded.out.end()};
}

// A dark plasma (PNG), a bright one (JPEG) and a tinted noisy gradient (PNG): between them the example
// profile takes each of its branches.
std::vector<Sample> samples() {
    const fs::path dir = kiln::test::makeTempDir("images");
    const std::vector<std::pair<std::string, std::vector<std::string>>> makers = {
        {"dark.png",
         {"-size", "96x64", "-seed", "7", "plasma:fractal", "-auto-level", "-evaluate", "pow", "2.5", "-depth", "8"}},
        {"bright.jpg",
         {"-size", "96x64", "-seed", "7", "plasma:fractal", "-auto-level", "-evaluate", "pow", "0.3", "-quality", "85"}},
        {"tinted.png",
         {"-size", "96x64", "gradient:black-white", "-seed", "5", "-attenuate", "0.5", "+noise", "Uniform", "-fill",
          "#ff8800", "-colorize", "12%", "-depth", "8"}},
    };
    std::vector<Sample> out;
    for (const auto& [name, args] : makers) {
        std::vector<std::string> argv = {"convert"};
        argv.insert(argv.end(), args.begin(), args.end());
        argv.push_back((dir / name).string());
        auto made = runTool(argv);
        EXPECT_TRUE(made.ok()) << made.err;
        out.push_back({name, dir / name, rgbOf(dir / name)});
        EXPECT_EQ(out.back().rgb.size(), size_t(kWidth * kHeight * 3)) << name;
    }
    return out;
}

std::vector<uint8_t> numpy(const std::string& op, const std::vector<uint8_t>& rgb) {
    const fs::path dir = kiln::test::makeTempDir("numpy");
    kiln::test::writeFile(dir / "in.rgb", rgb.data(), rgb.size());
    auto ran = runTool({kPython, kiln::test::fixture("reference.py").string(), op, std::to_string(kWidth),
                        std::to_string(kHeight), (dir / "in.rgb").string(), (dir / "out.rgb").string()});
    EXPECT_TRUE(ran.ok()) << ran.err;
    if (op == "quartiles") return {ran.out.begin(), ran.out.end()};
    return kiln::test::readFile(dir / "out.rgb");
}

// Largest difference of two equally long byte buffers (256 when the sizes differ).
int maxDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    if (a.size() != b.size()) return 256;
    int worst = 0;
    for (size_t i = 0; i < a.size(); ++i) worst = std::max(worst, std::abs(int(a[i]) - int(b[i])));
    return worst;
}

// The normalised value in parentheses after `key` in the channel's block of `identify -verbose`.
double identifyValue(const std::string& report, const std::string& channel, const std::string& key) {
    size_t at = report.find("    " + channel + ":");
    at = report.find(key + ":", at);
    at = report.find('(', at);
    return std::stod(report.substr(at + 1)) * 255.0;
}

class Reference : public testing::Test {
protected:
    void SetUp() override {
        KILN_REQUIRE_TOOL("convert");
        KILN_REQUIRE_TOOL("identify");
        ASSERT_TRUE(fs::exists(kPython));
    }
};

}  // namespace

TEST_F(Reference, StatisticsMatchIdentifyAndNumPy) {
    for (Sample& s : samples()) {
        SCOPED_TRACE(s.name);
        yrq::Image image(kWidth, kHeight, 0, s.rgb.data());
        yrq::ImageAnalyzer& a = *image.analyzer();
        auto report = runTool({"identify", "-verbose", s.file.string()});
        ASSERT_TRUE(report.ok()) << report.err;
        const std::pair<const char*, std::pair<double, double>> channels[] = {
            {"Red", {a.meanR(), a.stdR()}}, {"Green", {a.meanG(), a.stdG()}}, {"Blue", {a.meanB(), a.stdB()}}};
        for (const auto& [name, values] : channels) {
            EXPECT_NEAR(values.first, identifyValue(report.out, name, "mean"), 0.01) << name;
            EXPECT_NEAR(values.second, identifyValue(report.out, name, "standard deviation"), 0.02) << name;
        }
        std::vector<uint8_t> text = numpy("quartiles", s.rgb);
        std::istringstream words(std::string(text.begin(), text.end()));
        const int ours[12] = {a.q25R(), a.q50R(), a.q75R(), a.q25G(), a.q50G(), a.q75G(),
                              a.q25B(), a.q50B(), a.q75B(), a.q25L(), a.q50L(), a.q75L()};
        for (int q : ours) {
            int expected = -1;
            words >> expected;
            EXPECT_EQ(q, expected);
        }
    }
}

TEST_F(Reference, PointOperationsMatchImageMagick) {
    struct Case {
        const char* name;
        std::function<void(yrq::ImageProcessor&, yrq::Image&)> op;
        std::vector<std::string> convertArgs;
        int tolerance;
    } cases[] = {
        {"gamma", [](auto& p, auto& i) { p.gamma(i, 2.2f); }, {"-gamma", "2.2"}, 1},
        {"exposure", [](auto& p, auto& i) { p.exposure(i, 1.5f); }, {"-evaluate", "multiply", "1.5"}, 1},
        {"levels", [](auto& p, auto& i) { p.linear_contrast_stretch(i, 50, 200, true, 0); },
         {"-level", "19.6078431%,78.4313725%"}, 1},
        {"median", [](auto& p, auto& i) { p.median_filter(i, 3); }, {"-statistic", "Median", "3x3"}, 0},
    };
    yrq::ImageProcessor processor(3);
    for (Sample& s : samples())
        for (const Case& c : cases) {
            SCOPED_TRACE(s.name + " " + c.name);
            std::vector<std::string> argv = {"convert", s.file.string()};
            argv.insert(argv.end(), c.convertArgs.begin(), c.convertArgs.end());
            argv.insert(argv.end(), {"-depth", "8", "rgb:-"});
            auto theirs = runTool(argv);
            ASSERT_TRUE(theirs.ok()) << theirs.err;
            std::vector<uint8_t> ours = s.rgb;
            yrq::Image image(kWidth, kHeight, 0, ours.data());
            c.op(processor, image);
            EXPECT_LE(maxDifference(ours, {theirs.out.begin(), theirs.out.end()}), c.tolerance);
            EXPECT_NE(ours, s.rgb);
        }
}

TEST_F(Reference, FiltersAndWhiteBalanceMatchNumPy) {
    struct Case {
        const char* op;
        std::function<void(yrq::ImageProcessor&, yrq::Image&)> run;
    } cases[] = {
        {"grayworld", [](auto& p, auto& i) { p.grayWorld(i, false); }},
        {"box5", [](auto& p, auto& i) { p.box_blur(i, 5); }},
        {"unsharp", [](auto& p, auto& i) { p.unsharp_masking(i); }},
        {"kernel", [](auto& p, auto& i) { p.custom_kernel(i, {{0, -1, 0}, {-1, 5, -1}, {0, -1, 0}}); }},
        {"stretch", [](auto& p, auto& i) { p.linear_contrast_stretch(i, 0.01f, 0.01f, false, 0); }},
    };
    yrq::ImageProcessor processor(3);
    for (Sample& s : samples())
        for (const Case& c : cases) {
            SCOPED_TRACE(s.name + " " + c.op);
            std::vector<uint8_t> ours = s.rgb;
            yrq::Image image(kWidth, kHeight, 0, ours.data());
            c.run(processor, image);
            EXPECT_LE(maxDifference(ours, numpy(c.op, s.rgb)), 1);
        }
}

TEST_F(Reference, ExampleProfileMatchesNumPy) {
    const fs::path profile = fs::path(KILN_SOURCE_DIR) / "share" / "data" / "yrq" / "final.lua";
    for (Sample& s : samples()) {
        SCOPED_TRACE(s.name);
        YRQHandle engine = YRQ_create();
        ASSERT_EQ(YRQ_load_lua_script(engine, profile.c_str()), 0) << YRQ_get_status_description(engine);
        std::vector<uint8_t> ours = s.rgb;
        testing::internal::CaptureStdout();
        int status = YRQ_execute(engine, "example", ours.data(), kWidth, kHeight, 3, 8);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(status, 0) << YRQ_get_status_description(engine);
        YRQ_destroy(engine);
        EXPECT_LE(maxDifference(ours, numpy("example", s.rgb)), 1);
        EXPECT_NE(ours, s.rgb);
    }
}
