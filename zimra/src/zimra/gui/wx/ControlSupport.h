// What the control core windows share: the parent wx window of a new control, text both ways, and the line
// end the framework uses.
#pragma once

#include <memory>
#include <string>

#include <wx/string.h>
#include <wx/window.h>

#include "zimra/CCastError.h"
#include "zimra/String.h"
#include "zimra/StringConversion.h"
#include "../TextUnits.h"
#include "zimra/gui/IWindow.h"

namespace zimra::gui::wx {

// The wx window of the owner's parent; a parent without one is not a core window of this system.
inline wxWindow* controlParentOf(IWindow* owner) {
    const P<IWindow> parent = owner ? owner->getParent() : P<IWindow>();
    const P<ICoreWindow> core = parent ? parent->getCoreWindow() : P<ICoreWindow>();
    wxWindow* window = core ? core->getNativeWindow() : nullptr;
    if (!window)
        throw CCastError(core.get(), typeid(wxWindow));
    return window;
}

inline wxString toWxString(const String& text) {
    return wxString::FromUTF8(toUtf8(text));
}

inline String fromWxString(const wxString& text) {
    return fromUTF8(std::string_view(text.ToStdString(wxConvUTF8)));
}

// wx reads a single ampersand as a mnemonic mark; these controls show it as it is.
inline wxString withDoubledAmpersands(const wxString& text) {
    wxString out(text);
    out.Replace("&", "&&");
    return out;
}

inline wxString withSingleAmpersands(const wxString& text) {
    wxString out(text);
    out.Replace("&&", "&");
    return out;
}

// Every CR LF becomes LF; a lone CR stays.
inline wxString crLfToLf(const wxString& text) {
    wxString out;
    out.reserve(text.length());
    for (size_t i = 0; i < text.length(); ++i) {
        if (text[i] == '\r' && i + 1 < text.length() && text[i + 1] == '\n')
            continue;
        out += text[i];
    }
    return out;
}

}  // namespace zimra::gui::wx

namespace zimra::gui::wx {

// Binds a handler that stops reaching its control once the control has set `alive` to false (the wx window
// may outlive the core window by a few events while it is being destroyed). The event goes on to wx.
template <class Event, class Tag, class Handler>
void bindWhileAlive(wxWindow* window, const Tag& tag, const std::shared_ptr<bool>& alive, Handler handler) {
    if (!window)
        return;
    window->Bind(tag, [alive, handler](Event& event) {
        event.Skip();
        if (*alive)
            handler(event);
    });
}

}  // namespace zimra::gui::wx
