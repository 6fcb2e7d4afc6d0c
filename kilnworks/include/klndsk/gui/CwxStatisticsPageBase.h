// The laid-out statistics dialog: a heading, the data and track labels with their value labels, and OK.
#pragma once

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/stattext.h>

namespace klndsk {

class CwxStatisticsPageBase : public wxDialog {
public:
    CwxStatisticsPageBase(wxWindow* parent, wxWindowID id = wxID_ANY, const wxString& title = wxEmptyString,
                          const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(349, 174),
                          long style = wxDEFAULT_DIALOG_STYLE);

protected:
    wxStaticText* m_staticTextHeading;
    wxStaticText* m_staticTextData;
    wxStaticText* m_staticTextDataValue;
    wxStaticText* m_staticTextTracks;
    wxStaticText* m_staticTextTracksValue;
    wxButton* m_buttonOK;
};

}  // namespace klndsk
