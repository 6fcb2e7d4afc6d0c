// The layout of the statistics dialog.
#include "klndsk/gui/CwxStatisticsPageBase.h"

#include <wx/intl.h>
#include <wx/sizer.h>

namespace klndsk {

CwxStatisticsPageBase::CwxStatisticsPageBase(wxWindow* parent, wxWindowID id, const wxString& title,
                                             const wxPoint& pos, const wxSize& size, long style)
    : wxDialog(parent, id, title, pos, size, style) {
    SetSizeHints(wxDefaultSize, wxDefaultSize);
    auto* column = new wxBoxSizer(wxVERTICAL);

    m_staticTextHeading = new wxStaticText(this, wxID_ANY, _("Data or Files burned since installation:"));
    column->Add(m_staticTextHeading, 0, wxALL, 8);

    auto* values = new wxFlexGridSizer(2, 2, 4, 12);
    values->AddGrowableCol(1);
    m_staticTextData = new wxStaticText(this, wxID_ANY, _("Total Data burned:"));
    m_staticTextDataValue = new wxStaticText(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                                             "statisticsDataValue");
    m_staticTextTracks = new wxStaticText(this, wxID_ANY, _("Total tracks burned:"));
    m_staticTextTracksValue = new wxStaticText(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                                               "statisticsTracksValue");
    values->Add(m_staticTextData, 0, wxALIGN_CENTER_VERTICAL);
    values->Add(m_staticTextDataValue, 0, wxALIGN_CENTER_VERTICAL | wxEXPAND);
    values->Add(m_staticTextTracks, 0, wxALIGN_CENTER_VERTICAL);
    values->Add(m_staticTextTracksValue, 0, wxALIGN_CENTER_VERTICAL | wxEXPAND);
    column->Add(values, 0, wxLEFT | wxRIGHT | wxEXPAND, 20);

    column->AddStretchSpacer();
    m_buttonOK = new wxButton(this, wxID_OK, _("OK"));
    m_buttonOK->SetDefault();
    column->Add(m_buttonOK, 0, wxALL | wxALIGN_RIGHT, 8);

    SetSizer(column);
    Layout();
}

}  // namespace klndsk
