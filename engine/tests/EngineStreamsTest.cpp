// Our engine objects: the streams images are assembled from, strings, the boot catalogue, last errors.
#include "IsoTestSupport.h"

#include "testsupport/TempHome.h"
#include "vexa/BootCatalog.h"
#include "vexa/CBootEntry.h"
#include "vexa/CFileReadStream.h"
#include "vexa/DvdFileName.h"
#include "vexa/EngineRoot.h"
#include "vexa/EngineCodes.h"
#include "vexa/LastError.h"
#include "vexa/TextCodec.h"

#include <gtest/gtest.h>

#include <thread>

using namespace enginetest;

namespace {

std::string utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

TEST(EngineStreams, ConcatenationsReadSkipAndRewindAcrossParts) {
    Engine engine(0);
    auto a = memoryStream(engine.manager.get(), "abc");
    auto empty = memoryStream(engine.manager.get(), "");
    auto b = memoryStream(engine.manager.get(), "defgh");
    vexa::IReadStream* parts[4] = {a.get(), empty.get(), b.get(), a.get()};
    auto all = vexa::CPtr<vexa::IReadStream>::adopt(engine.manager->createConcatStream(parts, 4, nullptr));
    ASSERT_EQ(all->getSize(), 11u);
    const auto data = readAll(all.get());
    EXPECT_EQ(std::string(data.begin(), data.end()), "abcdefghabc");
    ASSERT_TRUE(all->rewind());
    ASSERT_TRUE(all->skip(4));
    char two[2];
    ASSERT_EQ(all->read(two, 2), 2u);
    EXPECT_EQ(std::string(two, 2), "ef");
    EXPECT_FALSE(all->skip(100));
    ASSERT_TRUE(all->skip(3));
    ASSERT_EQ(all->read(two, 2), 2u);
    EXPECT_EQ(std::string(two, 2), "bc");
    EXPECT_TRUE(all->isAtEnd());
}

TEST(EngineStreams, SubStreamsRefuseRangesOutsideTheirStream) {
    Engine engine(0);
    auto whole = memoryStream(engine.manager.get(), "0123456789");
    EXPECT_EQ(engine.manager->createSubStream(whole.get(), 8, 3, nullptr), nullptr);
    EXPECT_EQ(engine.manager->createSubStream(whole.get(), 11, 0, nullptr), nullptr);
    auto part = vexa::CPtr<vexa::IReadStream>::adopt(engine.manager->createSubStream(whole.get(), 3, 4, nullptr));
    const auto data = readAll(part.get());
    EXPECT_EQ(std::string(data.begin(), data.end()), "3456");
}

TEST(EngineStreams, GuardedStreamsReportAShrunkFileAndFailOrPad) {
    const std::filesystem::path dir = kiln::test::makeTempDir("guard");
    for (const std::int32_t mode : {vexa::guard::FailOnShortRead, vexa::guard::PadWithZeros}) {
        Engine engine(0);
        writePatternFile(dir / "f.bin", 5000, 3);
        auto file = vexa::CPtr<vexa::IReadStream>::adopt(vexa::CFileReadStream::open((dir / "f.bin").string()));
        auto zeros = vexa::CPtr<vexa::IReadStream>::adopt(engine.manager->createZeroStream(5000, nullptr));
        auto guarded = vexa::CPtr<vexa::IReadStream>::adopt(
            engine.manager->createGuardedStream(file.get(), zeros.get(), mode, engine.context.get()));
        std::filesystem::resize_file(dir / "f.bin", 1000);
        std::vector<unsigned char> buffer(5000);
        const std::uint32_t got = guarded->read(buffer.data(), 5000);
        ASSERT_TRUE(engine.context->hasCode(vexa::code::SourceFileUnreadable)) << mode;
        EXPECT_NE(engine.context->describeAll().find("f.bin"), std::string::npos);
        if (mode == vexa::guard::FailOnShortRead) {
            EXPECT_EQ(got, 1000u);
            EXPECT_TRUE(guarded->hasFailed());
        } else {
            EXPECT_EQ(got, 5000u);
            EXPECT_FALSE(guarded->hasFailed());
            EXPECT_EQ(buffer[4999], 0);
        }
    }
}

TEST(EngineStreams, DeferredStreamsProduceOnDemandAndReleaseOnce) {
    Engine engine(0);
    struct Counts {
        int produced = 0;
        int released = 0;
        std::string content = "deferred";
    } counts;
    auto producer = [](void* context) -> vexa::IReadStream* {
        auto* c = static_cast<Counts*>(context);
        ++c->produced;
        auto manager = vexa::CPtr<vexa::IEngineManager>::adopt(vexa::globalEngineManager());
        return manager->createMemoryStream(c->content.data(), c->content.size(), nullptr);
    };
    auto release = [](vexa::IReadStream* stream, void* context) {
        ++static_cast<Counts*>(context)->released;
        stream->Release();
    };
    {
        auto deferred = vexa::CPtr<vexa::IReadStream>::adopt(
            engine.manager->createDeferredStream(producer, release, &counts, 8, 0, 0));
        EXPECT_EQ(counts.produced, 0);
        const auto data = readAll(deferred.get());
        EXPECT_EQ(std::string(data.begin(), data.end()), "deferred");
        EXPECT_EQ(counts.produced, 1);
        EXPECT_EQ(counts.released, 1);
    }
    EXPECT_EQ(counts.released, 1);

    // A producer whose stream has another size than declared fails the stream instead of shifting data.
    auto wrongSize = vexa::CPtr<vexa::IReadStream>::adopt(
        engine.manager->createDeferredStream(producer, release, &counts, 9, 0, 0));
    char byte;
    EXPECT_EQ(wrongSize->read(&byte, 1), 0u);
    EXPECT_TRUE(wrongSize->hasFailed());
    EXPECT_EQ(counts.released, 2);
}

TEST(EngineStreams, StringsKeepUtf16AndItsWindows1252Form) {
    Engine engine(0);
    auto text = engine.string(utf8(u8"Ärger €5 ✓"));
    EXPECT_EQ(toUtf8(text.get()), utf8(u8"Ärger €5 ✓"));
    EXPECT_EQ(std::string(text->text8()), std::string("\xC4rger \x80") + "5 ?");
    EXPECT_EQ(text->length(), 10);
    EXPECT_EQ(vexa::text::toUtf8(vexa::text::fromUtf8("\xff\xfe ok")), utf8(u8"\uFFFD\uFFFD ok"));
}

TEST(EngineStreams, BootCatalogsValidateAndPointAtTheImage) {
    Engine engine(0);
    vexa::CBootEntry::Settings settings;
    settings.mediaType = 2;
    settings.platform = 0x21;  // only the low four bits are the platform id
    settings.loadSegment = 0x1234;
    settings.sectorCount = 7;
    auto entry = vexa::CPtr<vexa::IBootEntry>::adopt(vexa::CBootEntry::create(settings));
    auto catalog = vexa::CPtr<vexa::IReadStream>::adopt(vexa::makeBootCatalog(entry.get(), 0x01020304));
    const auto data = readAll(catalog.get());
    ASSERT_EQ(data.size(), 2048u);
    EXPECT_EQ(data[0], 1);
    EXPECT_EQ(data[1], 1);
    EXPECT_EQ(std::string(data.begin() + 4, data.begin() + 12), std::string("Corvane\0", 8));
    std::uint16_t sum = 0;
    for (int i = 0; i < 32; i += 2)
        sum = static_cast<std::uint16_t>(sum + (data[i] | (data[i + 1] << 8)));
    EXPECT_EQ(sum, 0);
    EXPECT_EQ(data[30], 0x55);
    EXPECT_EQ(data[31], 0xAA);
    EXPECT_EQ(data[32], 0x88);
    EXPECT_EQ(data[33], 2);
    EXPECT_EQ(data[34] | (data[35] << 8), 0x1234);
    EXPECT_EQ(data[38] | (data[39] << 8), 7);
    EXPECT_EQ(data[40], 4);
    EXPECT_EQ(data[43], 1);
}

TEST(EngineStreams, LastErrorsBelongToTheirThread) {
    vexa::setLastError(-5);
    vexa::setLastError(3);  // only codes of 0 and below are kept
    EXPECT_EQ(vexa::lastError(), -5);
    std::int32_t other = 1;
    std::thread([&] { other = vexa::lastError(); }).join();
    EXPECT_EQ(other, 0);
}

TEST(EngineStreams, ReadsDvdVideoFileNames) {
    struct Case {
        const char* name;
        bool ok;
        int kind, title, part;
    } cases[] = {{"VIDEO_TS.IFO", true, 0, 0, 0}, {"video_ts.bup", true, 2, 0, 0}, {"VTS_01_1.VOB", true, 1, 1, 1},
                 {"VTS_99_9.ifo", true, 0, 99, 9}, {"VTS_00_1.VOB", false, 0, 0, 0}, {"VTS_01_1.MPG", false, 0, 0, 0},
                 {"VIDEO_TS.TXT", false, 0, 0, 0}, {"README.TXT", false, 0, 0, 0}};
    for (const auto& c : cases) {
        int kind = -1, title = -1, part = -1;
        EXPECT_EQ(vexa::readDvdFileName(c.name, &kind, &title, &part), c.ok) << c.name;
        if (c.ok) {
            EXPECT_EQ(kind, c.kind) << c.name;
            EXPECT_EQ(title, c.title) << c.name;
            EXPECT_EQ(part, c.part) << c.name;
        }
    }
}

}  // namespace
