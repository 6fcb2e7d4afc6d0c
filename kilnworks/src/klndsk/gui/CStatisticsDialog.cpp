// The statistics dialog.
#include "klndsk/gui/CStatisticsDialog.h"

#include <algorithm>

#include "klndsk/IKlnDskApp.h"
#include "klndsk/TextConversion.h"
#include "klndsk/WrittenStatistics.h"
#include "wxutil/CLanguageManager.h"
#include "zimra/CGlobalObjFactory.h"
#include "zimra/ISystemInformation.h"

namespace klndsk {

namespace statistics_dialog {

wxString wxTextOf(const std::u16string& text) {
    return wxString::FromUTF8(WideToUtf8(text));
}

// The size asked for, grown where the texts of the current language need more room.
wxSize sizeShowingEverything(wxWindow& dialog, const wxSize& wanted) {
    const wxSize needed = dialog.GetBestSize();
    return wxSize(std::max(wanted.x, needed.x), std::max(wanted.y, needed.y));
}

}  // namespace statistics_dialog

CStatisticsDialog::CStatisticsDialog(wxWindow* parent) : CwxStatisticsPageBase(parent) {
    SetTitle(zimra::CGlobalObjFactory::get<wxutil::CLanguageManager>()->getString(zimra::String("Statistics")));
    const WrittenStatistics written = ReadWrittenStatistics();
    m_staticTextDataValue->SetLabel(statistics_dialog::wxTextOf(WrittenBytesText(written.bytes)));
    m_staticTextTracksValue->SetLabel(statistics_dialog::wxTextOf(WrittenTracksText(written.tracks)));
    SetSize(statistics_dialog::sizeShowingEverything(*this, GetSize()));
    Layout();
}

int CStatisticsDialog::showModal() {
    const wxSize designed = GetSize();
    SetSize(statistics_dialog::sizeShowingEverything(
        *this, wxSize(zimra::scaleToSystemDpi(designed.x), zimra::scaleToSystemDpi(designed.y))));
    if (IKlnDskApp* app = getApp())
        app->skinWxWindow(this);
    CentreOnParent(wxBOTH);
    return ShowModal();
}

}  // namespace klndsk
