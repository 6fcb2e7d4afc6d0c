// The global font factory: framework font descriptions become Pango fonts.
#pragma once

#include "zimra/CObject.h"
#include "zimra/gui/IFontFactory.h"

namespace zimra::gui::wx {

class CFontFactory : public CObject, public virtual IFontFactory {
public:
    // Names are cut to their first 31 characters, as the system's font records hold them.
    P<IFont> createFont(const String& name, int32_t size, int32_t style, int32_t quality) override;
    bool fontExists(const String& name) override;

    // The face and size dialogs and new draw contexts start with (the global factory's, made once).
    static P<IFont> getDefaultGuiFont();

private:
    P<IFont> defaultGuiFont;
};

}  // namespace zimra::gui::wx
