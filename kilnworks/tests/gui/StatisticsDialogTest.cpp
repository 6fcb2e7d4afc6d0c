// The statistics dialog on a real X server: its texts from the registry, a layout that shows every text
// whole, and the modal showing (skinned, centred on its parent, closed by OK).
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>

#include "../FakeApp.h"
#include "crv_lang/CLanguageManager.h"
#include "klndsk/gui/CStatisticsDialog.h"
#include "testsupport/WxTestEnvironment.h"
#include "wxutil/CLanguageManager.h"
#include "zimra/CGlobalObjFactory.h"
#include "zimra/CURI.h"
#include "zimra/Create.h"
#include "zimra/IStringLocalizer.h"
#include "zimra/IValueStoreManager.h"

using namespace klndsk;

namespace {

const ::testing::Environment* const statisticsEnvironment =
    ::testing::AddGlobalTestEnvironment(new kiln::test::WxTestEnvironment("klndsk_gui_tests"));

class SkinRecordingApp : public test::FakeApp {
public:
    void skinWxWindow(wxWindow* window) override { skinned.push_back(window); }
    std::vector<wxWindow*> skinned;
};

void writeStatistics(int64_t bytes, int64_t tracks) {
    const zimra::P<zimra::IURI> uri = zimra::create<zimra::CURI>(
        zimra::String("registry"), zimra::String("HKEY_CURRENT_USER/Software/Corvane/Corvane Kiln Works 27/Statistics"),
        zimra::String(nullptr), zimra::String(nullptr), zimra::String(nullptr), zimra::String(nullptr),
        zimra::String(nullptr));
    zimra::P<zimra::IValueStore> store = zimra::get<zimra::IValueStoreManager>()->createValueStore(*uri, 3);
    store->setInt64(zimra::String("WrittenBytes"), bytes);
    store->setInt64(zimra::String("WrittenTracks"), tracks);
}

wxString labelOf(wxWindow& dialog, const char* name) {
    wxWindow* label = dialog.FindWindow(name);
    return label ? label->GetLabel() : wxString("(missing)");
}

// Every text and the button lie inside the client area, at their full size, and cover no other; the texts
// in their order.
std::vector<wxString> textsShownWhole(wxWindow& dialog) {
    const wxRect client(wxPoint(0, 0), dialog.GetClientSize());
    std::vector<wxRect> placed;
    std::vector<wxString> texts;
    for (wxWindow* child : dialog.GetChildren()) {
        const wxRect rect = child->GetRect();
        EXPECT_TRUE(client.Contains(rect)) << child->GetLabel() << " at " << rect.x << "," << rect.y << " "
                                           << rect.width << "x" << rect.height;
        EXPECT_GE(rect.width, child->GetBestSize().x) << child->GetLabel();
        EXPECT_GE(rect.height, child->GetBestSize().y) << child->GetLabel();
        for (const wxRect& other : placed)
            EXPECT_FALSE(rect.Intersects(other)) << child->GetLabel();
        placed.push_back(rect);
        texts.push_back(child->GetLabel());
    }
    return texts;
}

TEST(CStatisticsDialog, ShowsTheCountersWithEveryTextWholeInsideTheDialog) {
    SkinRecordingApp app;
    auto* parent = new wxFrame(nullptr, wxID_ANY, "parent", wxPoint(0, 0), wxSize(600, 500));
    {
        CStatisticsDialog fresh(parent);
        EXPECT_EQ(labelOf(fresh, "statisticsDataValue"), "0 Bytes");
        EXPECT_EQ(labelOf(fresh, "statisticsTracksValue"), "0");
    }
    writeStatistics(5000000000, 1234);
    CStatisticsDialog dialog(parent);
    EXPECT_EQ(dialog.GetTitle(), "Statistics");
    EXPECT_EQ(dialog.GetSize(), wxSize(349, 174));
    EXPECT_EQ(labelOf(dialog, "statisticsDataValue"), "4 GB");
    EXPECT_EQ(labelOf(dialog, "statisticsTracksValue"), "1234");

    const std::vector<wxString> texts = textsShownWhole(dialog);
    const std::vector<wxString> expected = {"Data or Files burned since installation:", "Total Data burned:", "4 GB",
                                            "Total tracks burned:", "1234", "OK"};
    EXPECT_EQ(texts, expected);
    ASSERT_TRUE(dialog.FindWindow(wxID_OK));

    // Shown modally: skinned first, centred on its parent, and OK ends the loop with its id.
    parent->Show();
    wxRect shownAt;
    bool wasShown = false;
    dialog.CallAfter([&] {
        shownAt = dialog.GetRect();
        wasShown = dialog.IsShown() && dialog.IsModal();
        wxCommandEvent click(wxEVT_BUTTON, wxID_OK);
        click.SetEventObject(dialog.FindWindow(wxID_OK));
        dialog.FindWindow(wxID_OK)->GetEventHandler()->ProcessEvent(click);
    });
    EXPECT_EQ(dialog.showModal(), wxID_OK);
    EXPECT_TRUE(wasShown);
    ASSERT_EQ(app.skinned.size(), 1u);
    EXPECT_EQ(app.skinned[0], &dialog);
    const wxPoint parentCentre = parent->GetRect().GetPosition() + parent->GetSize() / 2;
    const wxPoint dialogCentre = shownAt.GetPosition() + shownAt.GetSize() / 2;
    EXPECT_LE(std::abs(parentCentre.x - dialogCentre.x), 1) << parentCentre.x << " " << dialogCentre.x;
    EXPECT_LE(std::abs(parentCentre.y - dialogCentre.y), 1) << parentCentre.y << " " << dialogCentre.y;
    parent->Destroy();
}

// In a language whose texts are longer, the title and labels are translated and the dialog grows so that
// every text still shows whole.
TEST(CStatisticsDialog, IsTranslatedAndGrowsForLongerTexts) {
    test::FakeApp app;
    const struct {
        const char* key;
        const char* text;
    } german[] = {
        {"id:Statistics", "Statistik"},
        {"id:Data or Files burned since installation:", "Seit der Installation insgesamt gebrannte Daten oder Dateien:"},
        {"id:Total Data burned:", "Insgesamt gebrannte Daten:"},
        {"id:Total tracks burned:", "Insgesamt gebrannte Titel:"},
    };
    for (const auto& row : german)
        zimra::CGlobalObjFactory::get<zimra::IStringLocalizer>()->setText(zimra::String(row.key),
                                                                          zimra::String(row.text));
    IniWXLanguageManager::_init();
    ASSERT_TRUE(LanguageManagerHolder::get()->setLanguage(zimra::CLocaleInfo::deDE()));
    writeStatistics(1025, 7);

    CStatisticsDialog dialog(nullptr);
    EXPECT_EQ(dialog.GetTitle(), "Statistik");
    const std::vector<wxString> expected = {"Seit der Installation insgesamt gebrannte Daten oder Dateien:",
                                            "Insgesamt gebrannte Daten:", "1 KB", "Insgesamt gebrannte Titel:", "7",
                                            "OK"};
    EXPECT_EQ(textsShownWhole(dialog), expected);
    EXPECT_GT(dialog.GetSize().x, 349);
    EXPECT_GE(dialog.GetSize().y, 174);
    LanguageManagerHolder::get()->setLanguage(zimra::CLocaleInfo::enGB());
}

}  // namespace
