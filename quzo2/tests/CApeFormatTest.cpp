// The Monkey's Audio writer, which cannot open here, and the extensions the framework offers without it.
#include "quzo2/ape/CApeFormat.h"

#include <gtest/gtest.h>

#include "WriterTestSupport.h"
#include "quzo2/common/CQUZOError.h"
#include "quzo2/ffmpeg/CFFmpegPluginExtensions.h"

using namespace quzo2;
using namespace quzo2test;

TEST(CApeFormat, OpenFailsWithTheCompressorErrorAndLeavesNothingBehind) {
    auto context = newContext();
    const auto path = kiln::test::makeTempDir("ape") / "a.ape";
    auto writer = zimra::create<ape::CApeFormat>(context, "quzo2_ape", uriOf(path), 44100, 2, 2);
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            writer->open();
            FAIL() << "open succeeded";
        } catch (const common::CQUZOError& e) {
            EXPECT_EQ(utf8(e.getMessage()), "could not create ape compressor: Errorcode: -1");
        }
        EXPECT_FALSE(writer->isOpened());
    }
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_NE(logOf(*context).find("CApeFormat: trying to open file://"), std::string::npos);
    try {
        writer->writeAudioChunk(chunkOf({1, 2}));
        FAIL();
    } catch (const common::CQUZOError& e) {
        EXPECT_EQ(utf8(e.getMessage()), "error during APE encoding");
    }
    writer->close();
    EXPECT_EQ(writer->getEstimatedSizeBytes(60.0), -1);
    EXPECT_TRUE(writer->isLicenceFree());
}

TEST(CApeFormat, NoWriterOffersApe) {
    auto extensions = zimra::create<ffmpeg::CFFmpegPluginExtensions>(3, -1);
    for (int32_t i = 0; i < extensions->getExtensionCount(); ++i)
        EXPECT_NE(utf8(extensions->getExtensionAt(i)), "ape");
}
