// A system mouse cursor of wx as a framework cursor.
#pragma once

#include <wx/cursor.h>

#include "zimra/CObject.h"
#include "zimra/gui/IMouseCursor.h"

namespace zimra::gui::wx {

class CMouseCursor : public CObject, public virtual IMouseCursor {
public:
    explicit CMouseCursor(const wxCursor& cursor) : cursor(cursor) {}
    const wxCursor& getCursor() const { return cursor; }

private:
    wxCursor cursor;
};

}  // namespace zimra::gui::wx
