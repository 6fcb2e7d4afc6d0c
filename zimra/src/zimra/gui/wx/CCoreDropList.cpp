// Drop lists over wxComboBox (editable) and wxChoice (selection only).
#include "zimra/gui/wx/CCoreDropList.h"

#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/settings.h>

#include <algorithm>

#include "ControlSupport.h"
#include "zimra/Create.h"

namespace zimra::gui::wx {

wxWindow* CCoreDropList::createControl(wxWindow* parent, int32_t mode) {
    if (mode == IDropList::kEditable)
        return new wxComboBox(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0, nullptr,
                              wxCB_DROPDOWN);
    return new wxChoice(parent, wxID_ANY);
}

CCoreDropList::CCoreDropList(IDropList* owner, wxWindow* handle, IWindowSystem* windowSystem)
    : CCoreWindow(owner, handle, true, windowSystem), listOwner(owner),
      editable(dynamic_cast<wxComboBox*>(handle) != nullptr) {
    if (owner) {
        for (int32_t i = 0; i < owner->getListItemCount(); ++i) {
            const P<IDropListItem> item = owner->getListItem(i);
            itemInserted(i, item.get());
        }
        // The owner learns the index the control really took.
        selectQuietly(owner->getSelectedIndex());
        owner->selectionChanged(getSelection());
        for (const auto& entry : owner->getTextChangeListeners())
            textChangeListeners.add(entry.get(), entry.isOwning());
    }
    if (editable) {
        bindWhileAlive<wxCommandEvent>(handle, wxEVT_COMBOBOX, alive, [this](wxCommandEvent&) { chosen(); });
        bindWhileAlive<wxCommandEvent>(handle, wxEVT_TEXT, alive, [this](wxCommandEvent&) { typed(); });
    } else {
        bindWhileAlive<wxCommandEvent>(handle, wxEVT_CHOICE, alive, [this](wxCommandEvent&) { chosen(); });
    }
}

CCoreDropList::~CCoreDropList() {
    *alive = false;
}

wxItemContainer* CCoreDropList::items() {
    return dynamic_cast<wxItemContainer*>(getNativeWindow());
}

int32_t CCoreDropList::getSelection() {
    wxItemContainer* list = items();
    if (!list)
        return -1;
    const int selection = list->GetSelection();
    return selection == wxNOT_FOUND ? -1 : selection;
}

void CCoreDropList::selectQuietly(int32_t index) {
    wxItemContainer* list = items();
    if (!list)
        return;
    quiet = true;
    list->SetSelection(index >= 0 && index < static_cast<int32_t>(list->GetCount()) ? index : wxNOT_FOUND);
    quiet = false;
}

void CCoreDropList::itemInserted(int32_t index, IDropListItem* item) {
    wxItemContainer* list = items();
    if (!list || !item)
        return;
    index = std::clamp(index, 0, static_cast<int32_t>(list->GetCount()));
    quiet = true;
    list->Insert(toWxString(item->getText()), static_cast<unsigned int>(index));
    quiet = false;
}

void CCoreDropList::itemRemoved(IDropListItem*, int32_t index) {
    wxItemContainer* list = items();
    if (!list || index < 0 || index >= static_cast<int32_t>(list->GetCount()))
        return;
    quiet = true;
    list->Delete(static_cast<unsigned int>(index));
    quiet = false;
}

void CCoreDropList::allItemsRemoved() {
    if (wxItemContainer* list = items()) {
        quiet = true;
        list->Clear();
        quiet = false;
    }
}

int32_t CCoreDropList::getItemIndex(IDropListItem* item) {
    return listOwner ? listOwner->getListItemIndex(item) : -1;
}

void CCoreDropList::setSelectedIndex(int32_t index) {
    selectQuietly(index);
    if (listOwner)
        listOwner->selectionChanged(getSelection());
}

void CCoreDropList::itemChanged(IDropListItem* item) {
    wxItemContainer* list = items();
    const int32_t index = item ? getItemIndex(item) : -1;
    if (!list || index < 0 || index >= static_cast<int32_t>(list->GetCount()))
        return;
    const bool wasChosen = getSelection() == index;
    quiet = true;
    list->SetString(static_cast<unsigned int>(index), toWxString(item->getText()));
    quiet = false;
    // An editable list shows the chosen item's text in its field, which must follow.
    if (wasChosen)
        selectQuietly(index);
}

void CCoreDropList::chosen() {
    if (!quiet && listOwner)
        listOwner->selectionChanged(getSelection());
}

// GTK also changes the field's text when an item is chosen: that is a choice, not typing.
void CCoreDropList::typed() {
    if (quiet || !listOwner)
        return;
    auto* combo = dynamic_cast<wxComboBox*>(getNativeWindow());
    const int32_t selection = getSelection();
    if (combo && selection >= 0 && combo->GetValue() == combo->GetString(static_cast<unsigned int>(selection)))
        return;
    textChangeListeners.notify([this](IDropListTextChangeListener& listener) { listener.textChanged(listOwner); });
}

void CCoreDropList::addTextChangeListenerFrail(IDropListTextChangeListener* listener) {
    textChangeListeners.add(listener, false);
}

void CCoreDropList::addTextChangeListener(const P<IDropListTextChangeListener>& listener) {
    textChangeListeners.add(listener.get(), true);
}

void CCoreDropList::removeTextChangeListener(IDropListTextChangeListener* listener) {
    textChangeListeners.remove(listener);
}

void CCoreDropList::setText(const String& text) {
    if (auto* combo = dynamic_cast<wxComboBox*>(getNativeWindow())) {
        quiet = true;
        combo->ChangeValue(toWxString(text));
        quiet = false;
    }
}

String CCoreDropList::getText() {
    if (auto* combo = dynamic_cast<wxComboBox*>(getNativeWindow()))
        return fromWxString(combo->GetValue());
    if (auto* choice = dynamic_cast<wxChoice*>(getNativeWindow()))
        return fromWxString(choice->GetStringSelection());
    return String("");
}

// Room for the field's border and its drop button beside the text, at least what GTK asks for.
CSize CCoreDropList::windowSizeForClientSize(const CSize& size) {
    const int edgeX = std::max(wxSystemSettings::GetMetric(wxSYS_EDGE_X), 0);
    const int edgeY = std::max(wxSystemSettings::GetMetric(wxSYS_EDGE_Y), 0);
    const int button = std::max(wxSystemSettings::GetMetric(wxSYS_VSCROLL_X), 0);
    const int arrow = std::max(wxSystemSettings::GetMetric(wxSYS_VSCROLL_ARROW_Y), 0);
    CSize result(size.width + button + 2 * edgeX + 8, 2 * edgeY + std::max(size.height, arrow) + 3);
    if (wxWindow* control = getNativeWindow()) {
        const wxSize best = control->GetBestSize();
        result = CSize(std::max(result.width, best.x), std::max(result.height, best.y));
    }
    return result;
}

LayoutInfo CCoreDropList::computeSize(int32_t kind) {
    if (kind == 2)
        return LayoutInfo(-1, -1, true, true);
    int32_t width = 0;
    if (wxItemContainer* list = items())
        for (unsigned int i = 0; i < list->GetCount(); ++i)
            width = std::max(width, measureText(fromWxString(list->GetString(i)), P<IFont>()).width);
    const CSize size = windowSizeForClientSize(CSize(width, measureText(String(""), P<IFont>()).height));
    return LayoutInfo(size.width, size.height, true, true);
}

void CCoreDropList::setPosition(const CPoint& position) {
    requestedRect = CRect(position.x, position.y, requestedRect.width, requestedRect.height);
    CCoreWindow::setPosition(position);
}

void CCoreDropList::setSize(const CSize& size) {
    requestedRect = CRect(requestedRect.x, requestedRect.y, size.width, size.height);
    CCoreWindow::setSize(size);
}

CSize CCoreDropList::getSize() {
    return CSize(requestedRect.width, requestedRect.height);
}

void CCoreDropList::setRect(const CRect& rect) {
    requestedRect = rect;
    CCoreWindow::setRect(rect);
}

CRect CCoreDropList::getRect() {
    return requestedRect;
}

P<ICoreDropList> CCoreDropListFactory::create(IDropList* owner, IValueList*, bool) {
    wxWindow* parent = controlParentOf(owner);
    wxWindow* control = CCoreDropList::createControl(parent, owner->getMode());
    control->Show(owner->isVisible());
    return P<ICoreDropList>(zimra::create<CCoreDropList>(owner, control, windowSystem).get());
}

}  // namespace zimra::gui::wx
