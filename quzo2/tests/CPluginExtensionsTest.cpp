// The plug-in extension list.
#include "quzo2/common/CPluginExtensions.h"

#include <gtest/gtest.h>

#include "Quzo2TestSupport.h"

using namespace quzo2;
using quzo2test::dataStreamOf;
using quzo2test::serialized;
using quzo2test::utf8;

TEST(CPluginExtensions, StoresLowerCaseOnce) {
    auto list = zimra::create<common::CPluginExtensions>();
    EXPECT_TRUE(list->addExtension("MP3"));
    EXPECT_FALSE(list->addExtension("mp3"));
    EXPECT_TRUE(list->addExtension(u"Wav"));
    ASSERT_EQ(list->getExtensionCount(), 2);
    EXPECT_EQ(utf8(list->getExtensionAt(0)), "mp3");
    EXPECT_EQ(utf8(list->getExtensionAt(1)), "wav");
}

TEST(CPluginExtensions, ByteForm) {
    EXPECT_EQ(serialized(*zimra::create<common::CPluginExtensions>()), (std::vector<uint8_t>{0, 0, 0, 0}));
    const std::vector<uint8_t> form = {2, 0, 0, 0, 3, 0, 0, 0, 'm', 'p', '3', 3, 0, 0, 0, 'W', 'A', 'V'};
    auto list = zimra::create<common::CPluginExtensions>();
    auto in = dataStreamOf(form);
    ASSERT_TRUE(list->deserialize(*in));
    EXPECT_EQ(utf8(list->getExtensionAt(1)), "WAV");  // read as it is
    EXPECT_EQ(serialized(*list), form);
}
