// The value-store manager with its default factories: each kind of store it opens keeps the same values.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "testsupport/TempHome.h"
#include "zimra/CGlobalObjFactory.h"
#include "zimra/CJsonValueStore.h"
#include "zimra/CURI.h"
#include "zimra/CXmlValueStore.h"
#include "zimra/Cast.h"
#include "zimra/Create.h"
#include "zimra/IValueStoreManager.h"
#include "zimra/StringConversion.h"
#include "zimra/posix/CRegistryValueStore.h"

using namespace zimra;

namespace {

constexpr int32_t kRead = IValueStore::kRead;
constexpr int32_t kReadWrite = IValueStore::kRead | IValueStore::kWrite;

std::string utf8(const String& text) {
    return zimra::toUtf8Text(text);
}

P<IValueStore> openStore(const std::string& uri, int32_t mode) {
    return get<IValueStoreManager>()->createValueStore(*create<CURI>(fromUTF8(uri)), mode);
}

const std::string kGreek = "\xCE\xBA\xCE\xB1\xCE\xBB\xCE\xB7\xCE\xBC\xCE\xAD\xCF\x81\xCE\xB1";
const std::string kClef = "\xF0\x9D\x84\x9E";

std::vector<std::string> storeURIs() {
    const std::string folder = "file://" + kiln::test::makeTempDir().string() + "/";
    return {"registry:HKEY_CURRENT_USER/Software/Kiln%20Works/Stores", folder + "stores.json",
            folder + "stores.xml"};
}

}  // namespace

TEST(CValueStoreManager, EveryStoreKindItOpensKeepsTheSameValues) {
    for (const std::string& uri : storeURIs()) {
        SCOPED_TRACE(uri);
        {
            P<IValueStore> store = openStore(uri, kReadWrite);
            ASSERT_TRUE(store);
            store->setString(String("text"), fromUTF8(kGreek + " " + kClef));
            store->setString(String("empty"), String(u""));
            store->setInt(String("int"), std::numeric_limits<int32_t>::min());
            store->setInt64(String("int64"), std::numeric_limits<int64_t>::max());
            store->setBool(String("flag"), true);
            store->setDouble(String("third"), 1.0 / 3.0);
            store->setDouble(String("whole"), 2.0);
            P<IValueStore> sub = store->getSubStore(fromUTF8(kGreek), kReadWrite);
            ASSERT_TRUE(sub);
            sub->setString(String("leaf"), fromUTF8(kClef));
            sub->flush();
            store->flush();
        }
        P<IValueStore> store = openStore(uri, kRead);
        ASSERT_TRUE(store);
        EXPECT_EQ(store->getAccess() & kReadWrite, kRead);
        EXPECT_EQ(utf8(store->getString(String("text"), String(u""))), kGreek + " " + kClef);
        EXPECT_EQ(utf8(store->getString(String("empty"), String("default"))), "");
        EXPECT_EQ(store->getInt(String("int"), 0), std::numeric_limits<int32_t>::min());
        EXPECT_EQ(store->getInt64(String("int64"), 0), std::numeric_limits<int64_t>::max());
        EXPECT_TRUE(store->getBool(String("flag"), false));
        EXPECT_EQ(store->getDouble(String("third"), 0), 1.0 / 3.0);
        EXPECT_EQ(store->getDouble(String("whole"), 0), 2.0);
        EXPECT_TRUE(store->hasSubStore(fromUTF8(kGreek)));
        P<IValueStore> sub = store->getSubStore(fromUTF8(kGreek), kRead);
        ASSERT_TRUE(sub);
        EXPECT_EQ(utf8(sub->getString(String("leaf"), String(u""))), kClef);
    }
}

TEST(CValueStoreManager, ChoosesTheStoreByURISchemeAndExtensionInAnyCase) {
    const std::string folder = "file://" + kiln::test::makeTempDir().string() + "/";
    EXPECT_TRUE(cast<CJsonValueStore>(openStore(folder + "upper.JSON", kRead).get()));
    EXPECT_TRUE(cast<CXmlValueStore>(openStore(folder + "mixed.Xml", kRead).get()));
    EXPECT_TRUE(cast<posix::CRegistryValueStore>(openStore("REGISTRY:HKEY_CURRENT_USER/Software", kRead).get()));
    EXPECT_FALSE(openStore(folder + "settings.ini", kReadWrite));
    EXPECT_FALSE(openStore("http://example.org/settings.json", kReadWrite));
}
