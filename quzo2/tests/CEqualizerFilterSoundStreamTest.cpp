// The equaliser sound stream over a source of our own, with the audio-tools library built beside the tests.
#include "quzo2/dsp/CEqualizerFilterSoundStream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "zimra/Create.h"

namespace {

// A constant-format source: a 63 Hz stereo tone at 44.1 kHz, in blocks of 4,410 frames.
class CToneSource : public vexa::IConstFormatSoundStream {
public:
    std::uint32_t AddRef() override { return ++references; }
    std::uint32_t Release() override { return --references; }
    bool QueryInterface(vexa::InterfaceId, void**) override { return false; }
    bool read(void* buffer, std::int32_t length, std::int32_t* bytesRead, vexa::SSoundFormat* format) override {
        const int32_t frames = std::min(4410, length / 4);
        int16_t* out = static_cast<int16_t*>(buffer);
        for (int32_t i = 0; i < frames; ++i, ++position)
            out[2 * i] = out[2 * i + 1] = static_cast<int16_t>(3000 * std::sin(2 * M_PI * 62.5 * position / 44100));
        *bytesRead = frames * 4;
        if (format)
            getFormat(format);
        return !failing;
    }
    bool peek(std::int32_t* bytes, vexa::SSoundFormat* format) override {
        *bytes = 4410 * 4;
        return getFormat(format);
    }
    bool rewind() override {
        position = 0;
        return true;
    }
    std::int64_t getDurationMilliseconds() override { return 60000; }
    std::int64_t getPositionMilliseconds() override { return position * 1000 / 44100; }
    bool canRewind() override { return true; }
    bool canPeek() override { return true; }
    std::int32_t getLatency() override { return 0; }
    bool isEndOfData() override { return false; }
    bool hasError() override { return failing; }
    std::int32_t getLastError() override { return 0; }
    bool getFormat(vexa::SSoundFormat* format) override {
        *format = vexa::SSoundFormat{2, 2, 44100};
        return true;
    }
    std::uint32_t references = 1;
    int64_t position = 0;
    bool failing = false;
};

double levelOf(const std::vector<int16_t>& samples) {
    double sum = 0.0;
    for (int16_t s : samples)
        sum += static_cast<double>(s) * s;
    return 10.0 * std::log10(sum / static_cast<double>(samples.size()));
}

// Reads a second of audio through the stream, after half a second to settle.
double readLevel(vexa::ISoundStream& stream, bool* ok) {
    std::vector<int16_t> block(4410 * 2);
    std::vector<int16_t> all;
    *ok = true;
    for (int i = 0; i < 15; ++i) {
        int32_t got = 0;
        vexa::SSoundFormat format;
        *ok = *ok && stream.read(block.data(), static_cast<int32_t>(block.size() * 2), &got, &format);
        if (i >= 5)
            all.insert(all.end(), block.begin(), block.begin() + got / 2);
    }
    return all.empty() ? -200.0 : levelOf(all);
}

}  // namespace

TEST(CEqualizerFilterSoundStream, PresetsShapeWhatIsReadAndChangeWhileReading) {
    CToneSource source;
    auto* stream = new CEqualizerFilterSoundStream(&source, nullptr);
    ASSERT_FALSE(stream->isBypassed()) << CEqualizerFilterSoundStream::defaultLibraryPath();
    EXPECT_EQ(source.references, 2u);
    bool ok = false;
    const double plain = readLevel(*stream, &ok);
    EXPECT_TRUE(ok);
    // Preset 1 lifts the bass; preset 19 does not exist, so the lift stays selected; preset 2 cuts it.
    zimra::P<CEqualizerData> lift = zimra::create<CEqualizerData>("Bass Lift", 1);
    stream->setEqualizerData(lift.get());
    EXPECT_GT(readLevel(*stream, &ok) - plain, 4.0);
    stream->setEqualizerData(zimra::create<CEqualizerData>("unknown", 19).get());
    EXPECT_GT(readLevel(*stream, &ok) - plain, 4.0);
    stream->setEqualizerData(zimra::create<CEqualizerData>("Bass Cut", 2).get());
    EXPECT_LT(readLevel(*stream, &ok) - plain, -4.0);
    CEqualizerData* current = stream->getEqualizerData();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->getPresetIndex(), 2);
    current->release();
    EXPECT_EQ(stream->Release(), 0u);
    EXPECT_EQ(source.references, 1u);
}

TEST(CEqualizerFilterSoundStream, AnUnknownPresetReadsThroughTheFlatEqualiser) {
    CToneSource reference;
    std::vector<int16_t> expected(4410 * 2);
    int32_t got = 0;
    reference.read(expected.data(), static_cast<int32_t>(expected.size() * 2), &got, nullptr);

    CToneSource source;
    auto* stream = new CEqualizerFilterSoundStream(&source, zimra::create<CEqualizerData>("x", 19).get());
    std::vector<int16_t> block(4410 * 2);
    ASSERT_TRUE(stream->read(block.data(), static_cast<int32_t>(block.size() * 2), &got, nullptr));
    EXPECT_EQ(block, expected);
    stream->Release();
}

TEST(CEqualizerFilterSoundStream, WithoutTheLibraryItDeliversNothing) {
    CToneSource source;
    auto* stream = new CEqualizerFilterSoundStream(&source, nullptr, "/nonexistent/libulvakit.so");
    EXPECT_TRUE(stream->isBypassed());
    std::vector<int16_t> block(100);
    int32_t got = 0;
    vexa::SSoundFormat format;
    EXPECT_FALSE(stream->read(block.data(), 200, &got, &format));
    EXPECT_FALSE(stream->peek(&got, &format));
    EXPECT_FALSE(stream->rewind());
    EXPECT_TRUE(stream->hasError());
    EXPECT_EQ(source.position, 0);
    stream->Release();
    EXPECT_EQ(source.references, 1u);
}

TEST(CEqualizerFilterSoundStream, AnswersItsInterfaceIds) {
    CToneSource source;
    auto* stream = new CEqualizerFilterSoundStream(&source, nullptr);
    for (const vexa::InterfaceId id : {0, 190, 10000, 10004}) {
        void* out = nullptr;
        EXPECT_TRUE(stream->QueryInterface(id, &out)) << id;
        EXPECT_EQ(out, static_cast<vexa::IEqualizerFilterSoundStream*>(stream));
        stream->Release();
    }
    void* out = reinterpret_cast<void*>(1);
    EXPECT_FALSE(stream->QueryInterface(12, &out));
    EXPECT_EQ(out, nullptr);
    source.failing = true;
    EXPECT_TRUE(stream->hasError());
    EXPECT_EQ(stream->Release(), 0u);
}
