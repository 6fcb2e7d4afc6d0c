// Message boxes and file and folder dialogs answered by a stand-in for the user: the framework's result codes,
// the chosen files as URIs, and dialogs that fail reported as errors.
#include <gtest/gtest.h>

#include <wx/msgdlg.h>

#include <deque>

#include "ControlTestSupport.h"
#include "zimra/CError.h"
#include "zimra/CGlobalObjFactory.h"
#include "zimra/CURI.h"
#include "zimra/ISystem.h"
#include "zimra/gui/wx/CFileDialog.h"
#include "zimra/gui/wx/CMessageBox.h"
#include "zimra/gui/wx/DialogAnswerer.h"

namespace zimra::gui::test {
namespace {

using wx::DialogAnswer;
using wx::FileDialogRequest;

// Gives the scripted answers in order and keeps what it was asked.
class CScriptedUser : public wx::IDialogAnswerer {
public:
    CScriptedUser() { wx::setDialogAnswerer(this); }
    ~CScriptedUser() override { wx::setDialogAnswerer(nullptr); }
    int answerMessageBox(wxMessageDialog& dialog) override {
        styles.push_back(dialog.GetMessageDialogStyle());
        messages.push_back(dialog.GetMessage().ToStdString());
        okLabels.push_back(dialog.GetOKLabel().ToStdString());
        yesLabels.push_back(dialog.GetYesLabel().ToStdString());
        return boxAnswer;
    }
    DialogAnswer answerFileDialog(const FileDialogRequest& request) override {
        requests.push_back(request);
        return fileAnswer;
    }
    int boxAnswer = wxID_OK;
    DialogAnswer fileAnswer;
    std::vector<long> styles;
    std::vector<std::string> messages, okLabels, yesLabels;
    std::vector<FileDialogRequest> requests;
};

std::string pathOf(const P<IURI>& uri) {
    return uri ? toUtf8(get<ISystem>()->uriToPath(CURI(*uri), false)) : std::string("(none)");
}

P<CURI> uriOf(const std::string& path) {
    return get<ISystem>()->pathToURI(fromUTF8(std::string_view(path)));
}

class CFilter : public CObject, public virtual IFileDialogFilter {
public:
    CFilter(const char* description, std::vector<String> patterns) : description(description), patterns(patterns) {}
    String getDescription() override { return fromUTF8(std::string_view(description)); }
    std::vector<String> getPatterns() override { return patterns; }

private:
    const char* description;
    std::vector<String> patterns;
};

TEST(CMessageBox, TurnsTheAnswerIntoTheFrameworksResultCode) {
    CScriptedUser user;
    struct Case {
        int32_t buttons;
        int answer;
        int32_t result;
    };
    for (const Case& c : {Case{0, wxID_OK, IMessageBox::kOK}, Case{6, wxID_OK, IMessageBox::kOK},
                          Case{-1, wxID_CANCEL, IMessageBox::kOK}, Case{1, wxID_OK, IMessageBox::kOK},
                          Case{1, wxID_CANCEL, IMessageBox::kCancel}, Case{2, wxID_YES, IMessageBox::kYes},
                          Case{2, wxID_NO, IMessageBox::kNo}, Case{3, wxID_CANCEL, IMessageBox::kCancel},
                          Case{4, wxID_OK, IMessageBox::kRetry}, Case{4, wxID_CANCEL, IMessageBox::kCancel},
                          Case{5, wxID_YES, IMessageBox::kCancel}, Case{5, wxID_NO, IMessageBox::kRetry},
                          Case{5, wxID_CANCEL, IMessageBox::kIgnore}}) {
        auto box = create<wx::CMessageBox>(String("Caption"), String("Text"), 0, c.buttons);
        EXPECT_EQ(box->getResult(), IMessageBox::kNotShown);
        user.boxAnswer = c.answer;
        EXPECT_EQ(box->show(), c.result) << "buttons " << c.buttons << ", answer " << c.answer;
        EXPECT_EQ(box->getResult(), c.result);
    }
    // The buttons shown carry the names of the set.
    EXPECT_NE(user.okLabels[8].find("Retry"), std::string::npos) << user.okLabels[8];
    EXPECT_NE(user.yesLabels[10].find("Abort"), std::string::npos) << user.yesLabels[10];
}

TEST(CMessageBox, ShowsTheIconOfItsKind) {
    CScriptedUser user;
    for (const auto& [icon, style] : {std::pair<int32_t, long>{1, wxICON_QUESTION}, {2, wxICON_WARNING}, {3, wxICON_ERROR},
                                      {0, wxICON_INFORMATION}, {4, wxICON_INFORMATION}, {-7, wxICON_INFORMATION}}) {
        create<wx::CMessageBox>(String("C"), String("T"), icon, 0)->show();
        EXPECT_TRUE(user.styles.back() & style) << icon;
    }
}

TEST(CMessageBox, ADialogThatFailsIsAnErrorNotAnAgreement) {
    CScriptedUser user;
    wx::CMessageBoxFactory factory;
    for (const auto& [buttons, answer] :
         {std::pair<int32_t, int>{0, wxID_NONE}, {0, wxID_YES}, {2, wxID_OK}, {1, -1}}) {
        user.boxAnswer = answer;
        auto box = factory.create(String("C"), String("T"), 0, buttons);
        EXPECT_THROW(box->show(), CError) << buttons << " " << answer;
        EXPECT_EQ(box->getResult(), IMessageBox::kNotShown);
    }
    user.boxAnswer = wxID_NO;
    Log log;
    auto owner = create<CTestCheckBox>("owner", &log);
    EXPECT_EQ(factory.showMessageBox(0, owner.get(), String("C"), String(u"Question?"), 1, 2), IMessageBox::kNo);
    EXPECT_EQ(user.messages.back(), "Question?");
}

TEST(CFileDialog, ReturnsTheChosenFilesAsURIs) {
    CScriptedUser user;
    wx::CFileDialogFactory factory;
    auto dialog = factory.create(0, IFileDialog::kMultipleSelection, nullptr, String(".iso"), uriOf("/srv/in").get());
    dialog->addFilter(create<CFilter>("Disc images", std::vector<String>{String("*.iso"), String("*.img")}));
    dialog->insertFilter(0, create<CFilter>("All files", std::vector<String>{String("*")}));
    dialog->setFilterIndex(1);
    user.fileAnswer = {wxID_OK, {"/data/a.iso", "/data/b", "/data/c d.img"}, 0};
    ASSERT_TRUE(dialog->show());
    const FileDialogRequest& asked = user.requests.back();
    EXPECT_EQ(asked.wildcard, "All files|*|Disc images|*.iso;*.img");
    EXPECT_EQ(asked.filterIndex, 1);
    EXPECT_EQ(asked.directory, "/srv/in");
    EXPECT_TRUE(asked.multiple);
    EXPECT_FALSE(asked.save);
    std::vector<std::string> chosen;
    for (const auto& uri : dialog->getResults())
        chosen.push_back(pathOf(uri));
    // Nothing is appended when opening.
    EXPECT_EQ(chosen, (std::vector<std::string>{"/data/a.iso", "/data/b", "/data/c d.img"}));
    EXPECT_EQ(pathOf(dialog->getFile()), "/data/a.iso");
    EXPECT_EQ(pathOf(dialog->getDirectory()), "/data/");
    EXPECT_EQ(dialog->getFilterIndex(), 0);

    // A cancel keeps everything; the next dialog starts where the last confirmed one ended.
    user.fileAnswer = {wxID_CANCEL, {}, 1};
    EXPECT_FALSE(dialog->show());
    EXPECT_EQ(user.requests.back().directory, "/data/");
    EXPECT_EQ(user.requests.back().file, "/data/a.iso");
    EXPECT_EQ(dialog->getResults().size(), 3u);
    EXPECT_EQ(dialog->getFilterIndex(), 0);
}

TEST(CFileDialog, SavingAppendsTheDefaultExtensionToANameWithoutADot) {
    CScriptedUser user;
    auto dialog = create<wx::CFileDialog>(IFileDialog::kSaveMode, IFileDialog::kNoOverwritePrompt);
    dialog->setDefaultExtension(String(".iso"));
    for (const auto& [name, saved] : {std::pair<const char*, const char*>{"/out/disc", "/out/disc.iso"},
                                      {"/out/disc.img", "/out/disc.img"}}) {
        user.fileAnswer = {wxID_OK, {name, "/out/ignored"}, 0};
        ASSERT_TRUE(dialog->show());
        EXPECT_EQ(dialog->getResults().size(), 1u);
        EXPECT_EQ(pathOf(dialog->getFile()), saved);
    }
    EXPECT_TRUE(user.requests.back().save);
    EXPECT_FALSE(user.requests.back().overwritePrompt);
    EXPECT_TRUE(user.requests.back().wildcard.empty());
}

TEST(CFileDialog, TakesAnInitialPathOfAnyLengthWhole) {
    CScriptedUser user;
    std::string longPath = "/";
    while (longPath.size() < 40000)
        longPath += "folder-with-a-long-name/";
    longPath += "image.iso";
    auto dialog = create<wx::CFileDialog>(0, 0);
    dialog->setFile(*uriOf(longPath));
    user.fileAnswer = {wxID_CANCEL, {}, 0};
    EXPECT_FALSE(dialog->show());
    EXPECT_EQ(user.requests.back().file, longPath);
}

TEST(CFileDialog, ADialogThatFailsIsAnErrorAndChangesNothing) {
    CScriptedUser user;
    auto dialog = create<wx::CFileDialog>(0, 0);
    dialog->setFile(*uriOf("/keep/me.iso"));
    for (const DialogAnswer& answer : {DialogAnswer{wxID_NONE, {"/x"}, 0}, DialogAnswer{wxID_OK, {}, 0}}) {
        user.fileAnswer = answer;
        EXPECT_THROW(dialog->show(), CError);
        EXPECT_EQ(pathOf(dialog->getFile()), "/keep/me.iso");
        EXPECT_TRUE(dialog->getResults().empty());
    }
}

TEST(CFolderDialog, OpensAtThePresetFolderAndKeepsItWhenCancelled) {
    CScriptedUser user;
    wx::CFolderDialogFactory factory;
    auto dialog = factory.create(String("Choose the target"));
    dialog->setFolder(*uriOf("/srv/discs"));
    user.fileAnswer = {wxID_CANCEL, {}, 0};
    EXPECT_FALSE(dialog->show());
    EXPECT_TRUE(user.requests.back().folder);
    EXPECT_EQ(user.requests.back().title, "Choose the target");
    EXPECT_EQ(user.requests.back().directory, "/srv/discs");
    EXPECT_EQ(pathOf(dialog->getFolder()), "/srv/discs");
    user.fileAnswer = {wxID_OK, {"/srv/other"}, 0};
    EXPECT_TRUE(dialog->show());
    EXPECT_EQ(pathOf(dialog->getFolder()), "/srv/other");
    user.fileAnswer = {wxID_OK, {}, 0};
    EXPECT_THROW(dialog->show(), CError);
    EXPECT_EQ(pathOf(dialog->getFolder()), "/srv/other");
}

}  // namespace
}  // namespace zimra::gui::test
