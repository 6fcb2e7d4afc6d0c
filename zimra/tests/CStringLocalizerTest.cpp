// The string localizer: texts by key, empty texts, clearing, fallbacks, and localize through it.
#include <gtest/gtest.h>

#include <string>

#include "ManagerTestSupport.h"
#include "zimra/CFileNotFoundError.h"
#include "zimra/CGlobalObjFactory.h"
#include "zimra/CInvalidArgError.h"
#include "zimra/CStringLocalizer.h"
#include "zimra/Localize.h"

using namespace zimra;
using managertest::utf8;

namespace {

std::string textOf(IStringLocalizer& localizer, const char* key, const char* defaultText = "default") {
    return utf8(localizer.getText(String(key), String(defaultText)));
}

// Fills the process-wide localizer for one test and empties it again.
struct ProcessTexts {
    ProcessTexts() { get<IStringLocalizer>()->clear(); }
    ~ProcessTexts() { get<IStringLocalizer>()->clear(); }
};

}  // namespace

TEST(CStringLocalizer, AnswersStoredTextsEvenEmptyOnesAndDefaultsOtherwise) {
    P<CStringLocalizer> localizer = create<CStringLocalizer>();
    EXPECT_EQ(textOf(*localizer, "app.title"), "default");
    localizer->setText(String("app.title"), String("Kiln"));
    localizer->setText(String("app.empty"), String(""));
    localizer->setText(String("app.twice"), String("first"));
    localizer->setText(String("app.twice"), String(u"zweiter \u00DCbersetzer"));
    EXPECT_EQ(textOf(*localizer, "app.title"), "Kiln");
    EXPECT_EQ(textOf(*localizer, "app.empty"), "");
    EXPECT_EQ(textOf(*localizer, "app.twice"), "zweiter \xC3\x9C" "bersetzer");
    EXPECT_EQ(textOf(*localizer, "APP.TITLE"), "default");  // keys are opaque
}

TEST(CStringLocalizer, ClearForgetsEveryTextButKeepsTheFallback) {
    P<CStringLocalizer> fallback = create<CStringLocalizer>();
    fallback->setText(String("k"), String("from fallback"));
    P<CStringLocalizer> localizer = create<CStringLocalizer>();
    localizer->setFallback(fallback.get());
    localizer->setText(String("k"), String("own"));
    localizer->setText(String("j"), String("own j"));
    localizer->clear();
    EXPECT_EQ(textOf(*localizer, "k"), "from fallback");
    EXPECT_EQ(textOf(*localizer, "j"), "default");
}

TEST(CStringLocalizer, AsksItsFallbackForKeysItLacksWithTheCallersDefault) {
    P<CStringLocalizer> last = create<CStringLocalizer>();
    last->setText(String("deep"), String("from the last"));
    P<CStringLocalizer> middle = create<CStringLocalizer>();
    middle->setFallback(last.get());
    middle->setText(String("mid"), String("from the middle"));
    P<CStringLocalizer> localizer = create<CStringLocalizer>();
    localizer->setFallback(middle.get());
    localizer->setText(String("own"), String("own text"));

    EXPECT_EQ(textOf(*localizer, "own"), "own text");
    EXPECT_EQ(textOf(*localizer, "mid"), "from the middle");
    EXPECT_EQ(textOf(*localizer, "deep"), "from the last");
    EXPECT_EQ(textOf(*localizer, "nowhere", "first default"), "first default");

    localizer->setFallback(nullptr);
    EXPECT_EQ(textOf(*localizer, "mid"), "default");
}

TEST(CStringLocalizer, RefusesAFallbackThatLeadsBackToItself) {
    P<CStringLocalizer> a = create<CStringLocalizer>();
    P<CStringLocalizer> b = create<CStringLocalizer>();
    b->setFallback(a.get());
    EXPECT_THROW(a->setFallback(a.get()), CInvalidArgError);
    EXPECT_THROW(a->setFallback(b.get()), CInvalidArgError);
    EXPECT_EQ(textOf(*a, "k"), "default");  // a lookup still ends
    b->setFallback(nullptr);                // no cycle once b lets go: both directions drop cleanly
    a->setFallback(b.get());
    EXPECT_EQ(textOf(*a, "k"), "default");
}

TEST(Localize, GoesThroughTheProcessWideLocalizer) {
    ProcessTexts scope;
    EXPECT_EQ(utf8(localize(String("zimra.test.key"), String("English"))), "English");
    get<IStringLocalizer>()->setText(String("zimra.test.key"), String("Englisch"));
    EXPECT_EQ(utf8(localize(String("zimra.test.key"), String("English"))), "Englisch");
    EXPECT_NE(dynamic_cast<CStringLocalizer*>(get<IStringLocalizer>().get()), nullptr);
}

TEST(Localize, TranslatesTheFrameworksOwnErrorTexts) {
    ProcessTexts scope;
    get<IStringLocalizer>()->setText(String("zimra.CFileNotFoundError.Desc"), String("Datei '%FILE%' fehlt."));
    managertest::TextURI uri("file:///a.txt");
    EXPECT_EQ(utf8(CFileNotFoundError(&uri).getMessage()), "Datei 'file:///a.txt' fehlt.");
}
