// The global maker of fonts by description.
#pragma once

#include <cstdint>

#include "zimra/IBase.h"
#include "zimra/P.h"
#include "zimra/SingletonCreator.h"
#include "zimra/String.h"
#include "zimra/gui/IFont.h"

namespace zimra::gui {

class IFontFactory : public virtual IBase {
public:
    // CError "Error creating font 'NAME'." when no font can be made.
    virtual P<IFont> createFont(const String& name, int32_t size, int32_t style, int32_t quality) = 0;
    virtual bool fontExists(const String& name) = 0;
};

}  // namespace zimra::gui

namespace zimra {
template <>
P<gui::IFontFactory>& createSingleton<gui::IFontFactory>(P<gui::IFontFactory>& out);
}  // namespace zimra
