// The audio context: its byte form, settings, name suffix and feature tests.
#include "quzo2/audio/CQUZOContextAudio.h"

#include <gtest/gtest.h>

#include "Quzo2TestSupport.h"
#include "quzo2/common/CLogManager.h"
#include "zimra/CEndOfStreamError.h"
#include "zimra/CURI.h"

using namespace quzo2;
using quzo2test::dataStreamOf;
using quzo2test::serialized;
using quzo2test::utf8;

namespace {

zimra::P<audio::CQUZOContextAudio> newContext() {
    return zimra::create<audio::CQUZOContextAudio>();
}

}  // namespace

TEST(CQUZOContextAudio, FreshContextSerialisesToFifteenBytes) {
    const std::vector<uint8_t> expected = {0x01, 0x00, 0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x00, 0x00, 0x00, 0x00};
    EXPECT_EQ(serialized(*audio::createAudioContext()), expected);
}

TEST(CQUZOContextAudio, NamesAndSettingsSerialiseInOrderAndReadBack) {
    auto context = newContext();
    context->addPluginName("a");
    context->addPluginName("b");
    context->setSetting(3, "k", "v");
    context->setFeatureMask(0x0102030405060708);
    context->setSecondSwitch(true);
    context->setThirdSwitch(true);
    const std::vector<uint8_t> expected = {
        0x01, 0x01, 0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01, 0x01,  // switches and mask
        0x02, 0x00, 1, 0, 0, 0, 'a', 1, 0, 0, 0, 'b',                       // two names
        0x01, 0x00, 3, 0, 0, 0, 0x01, 0x00, 1, 0, 0, 0, 'k', 1, 0, 0, 0, 'v'};
    const std::vector<uint8_t> bytes = serialized(*context);
    EXPECT_EQ(bytes, expected);

    auto copy = newContext();
    auto in = dataStreamOf(bytes);
    ASSERT_TRUE(copy->deserialize(*in));
    EXPECT_EQ(utf8(copy->getSetting(3, "k")), "v");
    EXPECT_EQ(copy->getPluginNameCount(), 2);
    EXPECT_EQ(utf8(copy->getPluginNameAt(1)), "b");
    EXPECT_EQ(copy->getFeatureMask(), 0x0102030405060708);
    EXPECT_TRUE(copy->getSecondSwitch());
    EXPECT_TRUE(copy->getThirdSwitch());
    EXPECT_EQ(serialized(*copy), bytes);
}

TEST(CQUZOContextAudio, SectionsAndKeysSerialiseInAscendingOrder) {
    auto context = newContext();
    context->setSetting(9, "z", "1");
    context->setSetting(-2, "b", "2");
    context->setSetting(-2, "a", "3");
    context->setSetting(-2, "a", "4");  // replaces
    const std::vector<uint8_t> bytes = serialized(*context);
    const std::vector<uint8_t> sections(bytes.begin() + 13, bytes.end());
    const std::vector<uint8_t> expected = {
        0x02, 0x00,                                                                         // two sections
        0xFE, 0xFF, 0xFF, 0xFF, 0x02, 0x00, 1, 0, 0, 0, 'a', 1, 0, 0, 0, '4', 1, 0, 0, 0, 'b', 1, 0, 0, 0, '2',
        0x09, 0x00, 0x00, 0x00, 0x01, 0x00, 1, 0, 0, 0, 'z', 1, 0, 0, 0, '1'};
    EXPECT_EQ(sections, expected);
}

TEST(CQUZOContextAudio, ReadingAKeyTwiceKeepsTheLaterValue) {
    const std::vector<uint8_t> bytes = {0x01, 0x00, 0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x00, 0x00, 0x01, 0x00,
                                        5,    0,    0, 0, 0x02, 0x00, 1, 0, 0, 0, 'k', 1, 0, 0, 0, 'x',
                                        1,    0,    0, 0, 'k',  1,    0, 0, 0, 'y'};
    auto context = newContext();
    auto in = dataStreamOf(bytes);
    ASSERT_TRUE(context->deserialize(*in));
    EXPECT_EQ(utf8(context->getSetting(5, "k")), "y");
}

TEST(CQUZOContextAudio, TruncatedFormFailsInTheDataStream) {
    auto context = newContext();
    context->addPluginName("quzo2_flac");
    std::vector<uint8_t> bytes = serialized(*context);
    bytes.resize(bytes.size() - 3);
    auto in = dataStreamOf(bytes);
    EXPECT_THROW(newContext()->deserialize(*in), zimra::CEndOfStreamError);
}

TEST(CQUZOContextAudio, MissingSettingsAreEmpty) {
    auto context = newContext();
    context->setSetting(1, "present", "x");
    EXPECT_TRUE(context->getSetting(1, "absent")->isEmpty());
    EXPECT_TRUE(context->getSetting(2, "present")->isEmpty());
}

TEST(CQUZOContextAudio, StripNameSuffix) {
    struct Case {
        const char* suffix;
        const char* uri;
        const char* expected;
    };
    const Case cases[] = {
        {"", "file:///music/a.mp3", ".mp3"},
        {"_part", "file:///music/a.mp3_part", ".mp3"},
        {"_part", "file:///music/a.mp3", ".mp3"},
        {".mp3", "file:///music/a.mp3", ""},
    };
    for (const Case& c : cases) {
        auto context = newContext();
        context->setNameSuffix(c.suffix);
        EXPECT_EQ(utf8(context->stripNameSuffix(zimra::CURI(zimra::String(c.uri)))), c.expected) << c.uri;
    }
}

TEST(CQUZOContextAudio, HasFeatureNeedsEveryBitOfTheSignExtendedArgument) {
    auto context = newContext();
    context->setFeatureMask(521192);
    EXPECT_TRUE(context->hasFeature(8));
    EXPECT_FALSE(context->hasFeature(1));
    EXPECT_TRUE(context->hasFeature(0));
    context->setFeatureMask(0x00000000FFFFFFFF);
    EXPECT_FALSE(context->hasFeature(-1));
    context->setFeatureMask(-1);
    EXPECT_TRUE(context->hasFeature(-1));
}

TEST(CQUZOContextAudio, InitialServicesAndReplacements) {
    auto context = newContext();
    EXPECT_TRUE(context->getFirstSwitch());
    EXPECT_FALSE(context->getSecondSwitch());
    ASSERT_TRUE(context->getMemoryManager());
    ASSERT_TRUE(context->getBaseDirectories());
    ASSERT_TRUE(context->getLog());
    EXPECT_FALSE(context->getAttachment());
    auto log = zimra::create<common::CLogManager>("other");
    context->setLog(log);
    EXPECT_EQ(context->getLog().get(), static_cast<common::ILogManager*>(log.get()));
    context->clearPluginNames();
    EXPECT_EQ(context->getPluginNameCount(), 0);
}
