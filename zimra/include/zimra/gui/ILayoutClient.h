// The view of a layout group that its layout works on.
#pragma once

#include <cstdint>

#include "zimra/IBase.h"
#include "zimra/P.h"
#include "zimra/gui/ILayoutItem.h"

namespace zimra::gui {

class ILayoutClient : public virtual IBase {
public:
    virtual int32_t getItemCount() = 0;
    // 0 <= index < getItemCount().
    virtual P<ILayoutItem> getItem(int32_t index) = 0;
};

}  // namespace zimra::gui
