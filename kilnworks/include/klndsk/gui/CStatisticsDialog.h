// The statistics dialog: how many tracks and how much data the program has written since it was installed.
#pragma once

#include "klndsk/gui/CwxStatisticsPageBase.h"

namespace klndsk {

class CStatisticsDialog : public CwxStatisticsPageBase {
public:
    // Titled in the current language and filled from the application's counters.
    explicit CStatisticsDialog(wxWindow* parent);

    // Scales the dialog to the screen's DPI, lets the application skin it, centres it on its parent and
    // shows it modally; the answer of the modal loop. The caller destroys the dialog afterwards.
    int showModal();
};

}  // namespace klndsk
