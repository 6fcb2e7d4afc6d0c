// Check boxes, select fields and push buttons over wxCheckBox, wxRadioButton and wxButton.
#include "zimra/gui/wx/CCoreButtonControls.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/settings.h>

#include "ControlSupport.h"
#include "zimra/Create.h"

namespace zimra::gui::wx {

namespace {

// Room for the check mark or radio dot beside the label.
CSize withMark(const CSize& size) {
    const int32_t mark = 16;
    return CSize(size.width + mark + 4, std::max(size.height, mark));
}

// The frame a push button draws around its label.
CSize withButtonFrame(const CSize& size) {
    return CSize(size.width + 2 * 2 + 8, size.height + 2 * 2 + 6);
}

}  // namespace

CCoreCheckBox::CCoreCheckBox(ICheckBox* owner, wxWindow* handle, IWindowSystem* windowSystem)
    : CCoreWindow(owner, handle, true, windowSystem), checkOwner(owner) {
    if (owner && owner->isChecked())
        setChecked(true);
    bindWhileAlive<wxCommandEvent>(handle, wxEVT_CHECKBOX, alive, [this](wxCommandEvent&) { clicked(); });
}

CCoreCheckBox::~CCoreCheckBox() {
    *alive = false;
}

void CCoreCheckBox::setChecked(bool checked) {
    if (checked == cachedState)
        return;
    if (auto* box = dynamic_cast<wxCheckBox*>(getNativeWindow()))
        box->SetValue(checked);
    cachedState = checked;
}

bool CCoreCheckBox::isChecked() {
    auto* box = dynamic_cast<wxCheckBox*>(getNativeWindow());
    cachedState = box && box->Get3StateValue() == wxCHK_CHECKED;
    return cachedState;
}

CSize CCoreCheckBox::windowSizeForClientSize(const CSize& size) {
    return withMark(size);
}

LayoutInfo CCoreCheckBox::computeSize(int32_t kind) {
    if (kind == 2)
        return LayoutInfo(-1, -1, true, true);
    const CSize size = withMark(CSize(measureText(getText(), P<IFont>()).width,
                                      measureText(String(""), P<IFont>()).height));
    return LayoutInfo(size.width, size.height, true, true);
}

void CCoreCheckBox::clicked() {
    if (checkOwner)
        checkOwner->setChecked(isChecked());
}

CCoreSelectField::CCoreSelectField(ISelectField* owner, wxWindow* handle, wxWindow* partner,
                                   IWindowSystem* windowSystem)
    : CCoreWindow(owner, handle, true, windowSystem), selectOwner(owner), partner(partner) {
    if (auto* other = dynamic_cast<wxRadioButton*>(partner))
        other->SetValue(true);
    if (owner && owner->isSelected())
        setSelected(true);
    bindWhileAlive<wxCommandEvent>(handle, wxEVT_RADIOBUTTON, alive, [this](wxCommandEvent&) { clicked(); });
}

CCoreSelectField::~CCoreSelectField() {
    *alive = false;
    // The partner goes with the button, unless the parent has already taken both.
    if (partner)
        partner->Destroy();
}

void CCoreSelectField::setSelected(bool selected) {
    if (selected == cachedState)
        return;
    if (auto* radio = dynamic_cast<wxRadioButton*>(selected ? getNativeWindow() : partner.get()))
        radio->SetValue(true);
    cachedState = selected;
}

bool CCoreSelectField::isSelected() {
    auto* radio = dynamic_cast<wxRadioButton*>(getNativeWindow());
    cachedState = radio && radio->GetValue();
    return cachedState;
}

CSize CCoreSelectField::windowSizeForClientSize(const CSize& size) {
    return withMark(size);
}

LayoutInfo CCoreSelectField::computeSize(int32_t kind) {
    if (kind == 2)
        return LayoutInfo(-1, -1, true, true);
    const CSize size = withMark(CSize(measureText(getText(), P<IFont>()).width,
                                      measureText(String(""), P<IFont>()).height));
    return LayoutInfo(size.width, size.height, true, true);
}

void CCoreSelectField::clicked() {
    // GTK has already marked the button; the cached state says whether we had.
    if (!cachedState)
        setSelected(true);
    if (selectOwner)
        selectOwner->setSelected(isSelected());
}

CCoreButton::CCoreButton(IButton* owner, wxWindow* handle, IWindowSystem* windowSystem)
    : CCoreWindow(owner, handle, true, windowSystem), buttonOwner(owner) {
    if (!owner)
        return;
    setText(owner->getText());
    for (const auto& entry : owner->getButtonListeners())
        listeners.add(entry.get(), entry.isOwning());
    bindWhileAlive<wxCommandEvent>(handle, wxEVT_BUTTON, alive, [this](wxCommandEvent&) { clicked(); });
}

CCoreButton::~CCoreButton() {
    *alive = false;
}

void CCoreButton::addButtonListener(const P<IButtonListener>& listener) {
    listeners.add(listener.get(), true);
}

void CCoreButton::addButtonListenerFrail(IButtonListener* listener) {
    listeners.add(listener, false);
}

void CCoreButton::removeButtonListener(IButtonListener* listener) {
    listeners.remove(listener);
}

void CCoreButton::setText(const String& text) {
    if (wxWindow* window = getNativeWindow())
        window->SetLabel(withDoubledAmpersands(toWxString(text)));
}

String CCoreButton::getText() {
    wxWindow* window = getNativeWindow();
    if (!window)
        return String("");
    return fromWxString(withSingleAmpersands(window->GetLabel()));
}

CSize CCoreButton::windowSizeForClientSize(const CSize& size) {
    return withButtonFrame(size);
}

LayoutInfo CCoreButton::computeSize(int32_t kind) {
    if (kind == 2)
        return LayoutInfo(-1, -1, true, true);
    const CSize size = withButtonFrame(CSize(measureText(getText(), P<IFont>()).width,
                                             measureText(String(""), P<IFont>()).height));
    return LayoutInfo(size.width, size.height, true, true);
}

void CCoreButton::clicked() {
    if (!buttonOwner)
        return;
    const P<IButton> held(buttonOwner);
    listeners.notify([this](IButtonListener& listener) { listener.buttonClicked(buttonOwner); });
    callEach(buttonOwner->getClickCallbacks(), buttonOwner);
}

P<ICoreCheckBox> CCoreCheckBoxFactory::create(ICheckBox* owner, IValueList*, bool) {
    wxWindow* parent = controlParentOf(owner);
    auto* box = new wxCheckBox(parent, wxID_ANY, wxString());
    box->Show(owner->isVisible());
    return P<ICoreCheckBox>(zimra::create<CCoreCheckBox>(owner, box, windowSystem).get());
}

P<ICoreSelectField> CCoreSelectFieldFactory::create(ISelectField* owner, IValueList*, bool) {
    wxWindow* parent = controlParentOf(owner);
    auto* radio = new wxRadioButton(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    auto* partner = new wxRadioButton(parent, wxID_ANY, wxString());
    partner->Hide();
    radio->Show(owner->isVisible());
    return P<ICoreSelectField>(zimra::create<CCoreSelectField>(owner, radio, partner, windowSystem).get());
}

P<ICoreButton> CCoreButtonFactory::create(IButton* owner, IValueList*, bool) {
    wxWindow* parent = controlParentOf(owner);
    auto* button = new wxButton(parent, wxID_ANY, wxString());
    button->Show(owner->isVisible());
    return P<ICoreButton>(zimra::create<CCoreButton>(owner, button, windowSystem).get());
}

}  // namespace zimra::gui::wx
