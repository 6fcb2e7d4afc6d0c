// The framework's message box over wxMessageDialog.
#pragma once

#include "zimra/CObject.h"
#include "zimra/gui/ICommonDialogs.h"

namespace zimra::gui::wx {

class CMessageBox : public CObject, public virtual IMessageBox {
public:
    CMessageBox(const String& caption, const String& text, int32_t icon, int32_t buttons)
        : text(text), caption(caption), icon(icon), buttons(buttons) {}

    void setOwner(IWindow* window) override { owner = PFrail<IWindow>(window, false); }
    void setOwner(const P<IWindow>& window) override { owner = PFrail<IWindow>(window.get(), true); }
    P<IWindow> getOwner() override { return P<IWindow>(owner.get()); }
    void setText(const String& value) override { text = value; }
    String getText() override { return text; }
    void setCaption(const String& value) override { caption = value; }
    String getCaption() override { return caption; }
    void setIcon(int32_t value) override { icon = value; }
    int32_t getIcon() override { return icon; }
    void setButtons(int32_t value) override { buttons = value; }
    int32_t getButtons() override { return buttons; }
    int32_t show() override;
    int32_t getResult() override { return result; }

    // The result code of a wx answer for a button set; -1 when the box has no such button.
    static int32_t resultOf(int32_t buttons, int answer);

private:
    PFrail<IWindow> owner;
    String text;
    String caption;
    int32_t icon;
    int32_t buttons;
    int32_t result = kNotShown;
};

class CMessageBoxFactory : public CObject, public virtual IMessageBoxFactory {
public:
    P<IMessageBox> create(const String& caption, const String& text, int32_t icon, int32_t buttons) override;
    int32_t showMessageBox(int32_t reserved, IWindow* owner, const String& caption, const String& text,
                           int32_t icon, int32_t buttons) override;
};

}  // namespace zimra::gui::wx
