// The statistics dialog.
#include "klndsk/gui/CStatisticsDialog.h"

#include "klndsk/IKlnDskApp.h"
#include "klndsk/TextConversion.h"
#include "klndsk/WrittenStatistics.h"
#include "zimra/ISystemInformation.h"
#include "zimra/Localize.h"

namespace klndsk {

namespace statistics_dialog {

wxString wxTextOf(const std::u16string& text) {
    return wxString::FromUTF8(WideToUtf8(text));
}

}  // namespace statistics_dialog

CStatisticsDialog::CStatisticsDialog(wxWindow* parent) : CwxStatisticsPageBase(parent) {
    SetTitle(statistics_dialog::wxTextOf(
        CStringFromString(zimra::localize(zimra::String("Statistics"), zimra::String("Statistics")))));
    const WrittenStatistics written = ReadWrittenStatistics();
    m_staticTextDataValue->SetLabel(statistics_dialog::wxTextOf(WrittenBytesText(written.bytes)));
    m_staticTextTracksValue->SetLabel(statistics_dialog::wxTextOf(WrittenTracksText(written.tracks)));
    Layout();
}

int CStatisticsDialog::showModal() {
    const wxSize designed = GetSize();
    SetSize(wxSize(zimra::scaleToSystemDpi(designed.x), zimra::scaleToSystemDpi(designed.y)));
    if (IKlnDskApp* app = getApp())
        app->skinWxWindow(this);
    CentreOnParent(wxBOTH);
    return ShowModal();
}

}  // namespace klndsk
