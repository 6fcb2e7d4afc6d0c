// The application's language manager.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "crv_lang/CLanguageManager.h"
#include "zimra/Create.h"
#include "zimra/StringConversion.h"

namespace crv_lang {
namespace {

class CLanguageLog : public zimra::CObject, public virtual ILanguageManagerListener {
public:
    CLanguageLog(std::vector<std::string>& log, std::string tag) : log(log), tag(std::move(tag)) {}
    void setCurrentlanguageID(const zimra::CLocaleInfo& language) override {
        log.push_back(tag + " " + zimra::toUtf8Text(language.getTag()));
    }

private:
    std::vector<std::string>& log;
    std::string tag;
};

TEST(CLanguageManager, TellsEveryListenerInTheOrderTheyWereAdded) {
    std::vector<std::string> log;
    auto manager = zimra::create<CLanguageManager>();
    EXPECT_TRUE(manager->getCurrentLanguage().isEmpty());
    auto first = zimra::create<CLanguageLog>(log, "first");
    manager->addListener(first);
    manager->addListener(zimra::create<CLanguageLog>(log, "second"));
    manager->addListener(first);
    manager->addListener(nullptr);
    EXPECT_EQ(manager->getListenerCount(), 3u);
    EXPECT_TRUE(manager->setLanguage(zimra::CLocaleInfo::deDE()));
    EXPECT_EQ(log, (std::vector<std::string>{"first de-DE", "second de-DE", "first de-DE"}));
    EXPECT_EQ(zimra::toUtf8Text(manager->getCurrentLanguage().getTag()), "de-DE");
}

TEST(CLanguageManager, OneManagerServesTheProcess) {
    EXPECT_EQ(LanguageManagerHolder::get().get(), LanguageManagerHolder::get().get());
    EXPECT_NE(LanguageManagerHolder::get().get(), nullptr);
}

}  // namespace
}  // namespace crv_lang
