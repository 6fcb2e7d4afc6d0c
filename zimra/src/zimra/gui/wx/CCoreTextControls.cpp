// Labels and edit boxes over wxStaticText and wxTextCtrl.
#include "zimra/gui/wx/CCoreTextControls.h"

#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "ControlSupport.h"
#include "zimra/Create.h"

namespace zimra::gui::wx {

namespace {

long alignmentStyle(int32_t alignment) {
    return alignment == 1 ? wxALIGN_CENTRE_HORIZONTAL : alignment == 2 ? wxALIGN_RIGHT : wxALIGN_LEFT;
}

// The border an edit box draws around its text.
constexpr int32_t kEditBorder = 2 * 2 + 2;

}  // namespace

CCoreTextField::CCoreTextField(ITextField* owner, wxWindow* handle, IWindowSystem* windowSystem)
    : CCoreWindow(owner, handle, true, windowSystem) {
    setAlignment(owner ? owner->getAlignment() : 0);
    if (owner)
        setText(owner->getText());
}

void CCoreTextField::setText(const String& text) {
    if (wxWindow* window = getNativeWindow())
        window->SetLabel(withDoubledAmpersands(toWxString(text)));
}

String CCoreTextField::getText() {
    wxWindow* window = getNativeWindow();
    return window ? fromWxString(withSingleAmpersands(window->GetLabel())) : String("");
}

void CCoreTextField::setAlignment(int32_t kind) {
    alignment = (kind == 1 || kind == 2) ? kind : 0;
    wxWindow* window = getNativeWindow();
    if (!window)
        return;
    long style = window->GetWindowStyleFlag() & ~(wxALIGN_CENTRE_HORIZONTAL | wxALIGN_RIGHT);
    window->SetWindowStyleFlag(style | alignmentStyle(alignment));
}

CSize CCoreTextField::textExtent(const String& text) {
    const CSize extent = measureText(text, P<IFont>());
    const CSize line = measureText(String(""), P<IFont>());
    return CSize(extent.width, line.height);
}

LayoutInfo CCoreTextField::computeSize(int32_t kind) {
    if (kind == 2)
        return LayoutInfo(-1, -1, true, true);
    const CSize extent = textExtent(getText());
    return LayoutInfo(extent.width, extent.height, true, true);
}

CCoreTextArea::CCoreTextArea(ITextField* owner, wxWindow* handle, IWindowSystem* windowSystem)
    : CCoreTextField(owner, handle, windowSystem), text(owner ? owner->getText() : String("")) {
    for (auto& hint : hints)
        hint = LayoutInfo(0, 0, true, true);
    rewrap();
}

void CCoreTextArea::setText(const String& newText) {
    text = newText;
    rewrap();
}

int32_t CCoreTextArea::countWrappedLines(std::u16string_view text, int32_t width,
                                         const std::function<int32_t(std::u16string_view)>& measure) {
    if (width <= 0 || text.empty())
        return 1;
    const size_t n = text.size();
    int32_t lines = 0;
    size_t start = 0;
    while (start < n) {
        bool haveBreak = false;
        size_t next = n + 1;
        for (size_t i = start; i <= n; ++i) {
            const char16_t c = i < n ? text[i] : u'\0';
            if (c != u'\r' && c != u'\n' && c != u'\0' && c != u' ' && c != u'\t')
                continue;
            if (haveBreak && measure(text.substr(start, i - start)) > width)
                break;  // the line ends at the previous candidate, whose `next` is already set
            haveBreak = true;
            if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n') {
                next = i + 2;
                break;
            }
            next = i + 1;
            if (c != u' ' && c != u'\t')
                break;
        }
        start = next;
        ++lines;
    }
    return lines;
}

LayoutInfo CCoreTextArea::computeSize(int32_t kind) {
    if (kind == 2)
        return LayoutInfo(-1, -1, true, true);
    const size_t k = kind == 0 ? 0 : 1;
    if (!computed[k]) {
        const int32_t lineHeight = textExtent(String("")).height;
        const int32_t lines = countWrappedLines(toU16(text), getSizeHint().width, [this](std::u16string_view part) {
            return measureText(fromU16(std::u16string(part)), P<IFont>()).width;
        });
        hints[k].height = lines * lineHeight;
        computed[k] = true;
    }
    return hints[k];
}

void CCoreTextArea::clearSizeHintFlags() {
    CCoreTextField::clearSizeHintFlags();
    for (auto& hint : hints) {
        hint.widthValid = true;
        hint.heightValid = false;
    }
    computed = {};
    cachedWidth = -1;
}

bool CCoreTextArea::reviseSizeHint() {
    const LayoutInfo assigned = getSizeHint();
    if (assigned.width != cachedWidth) {
        computed = {};
        cachedWidth = assigned.width;
    }
    if (!assigned.widthValid)
        return false;
    bool changed = false;
    for (size_t k = 0; k < 2; ++k) {
        changed = changed || !hints[k].heightValid;
        hints[k].heightValid = true;
    }
    return changed;
}

void CCoreTextArea::handleGeometryChanged() {
    CCoreTextField::handleGeometryChanged();
    rewrap();
}

void CCoreTextArea::rewrap() {
    auto* label = dynamic_cast<wxStaticText*>(getNativeWindow());
    if (!label)
        return;
    label->SetLabelText(toWxString(text));
    const int width = label->GetClientSize().GetWidth();
    if (width > 0)
        label->Wrap(width);
}

CCoreEditField::CCoreEditField(IEditField* owner, wxWindow* handle, IWindowSystem* windowSystem, bool password)
    : CCoreWindow(owner, handle, true, windowSystem), editOwner(owner), password(password) {
    if (!owner)
        return;
    setReadOnly(owner->isReadOnly());
    setPasswordChar(owner->getPasswordChar());
    for (const auto& entry : owner->getTextChangeListeners())
        listeners.add(entry.get(), entry.isOwning());
    bindWhileAlive<wxCommandEvent>(handle, wxEVT_TEXT, alive, [this](wxCommandEvent&) { textChangedByControl(); });
}

CCoreEditField::~CCoreEditField() {
    *alive = false;
}

void CCoreEditField::setText(const String& text) {
    if (auto* box = dynamic_cast<wxTextCtrl*>(getNativeWindow()))
        box->SetValue(toWxString(text));
}

String CCoreEditField::getText() {
    auto* box = dynamic_cast<wxTextCtrl*>(getNativeWindow());
    return box ? fromWxString(box->GetValue()) : String("");
}

void CCoreEditField::setReadOnly(bool readOnly) {
    if (auto* box = dynamic_cast<wxTextCtrl*>(getNativeWindow()))
        box->SetEditable(!readOnly);
}

void CCoreEditField::addTextChangeListener(IEditFieldTextChangeListener* listener) {
    listeners.add(listener, false);
}

void CCoreEditField::addTextChangeListener(const P<IEditFieldTextChangeListener>& listener) {
    listeners.add(listener.get(), true);
}

void CCoreEditField::removeTextChangeListener(IEditFieldTextChangeListener* listener) {
    listeners.remove(listener);
}

void CCoreEditField::paste() {
    if (auto* box = dynamic_cast<wxTextCtrl*>(getNativeWindow()))
        box->Paste();
}

// GTK draws its own mask character; the box remembers the asked one so that it can be read back.
void CCoreEditField::setPasswordChar(char16_t character) {
    if (password && character != 0)
        passwordChar = character;
}

CSize CCoreEditField::windowSizeForClientSize(const CSize& size) {
    return CSize(size.width + kEditBorder, size.height + kEditBorder);
}

LayoutInfo CCoreEditField::computeSize(int32_t kind) {
    if (kind == 2)
        return LayoutInfo(-1, -1, true, true);
    const CSize line = measureText(String(""), P<IFont>());
    CSize extent(measureText(String("MMM"), P<IFont>()).width, line.height);
    if (kind == 1)
        extent.width = std::max(extent.width, measureText(getText(), P<IFont>()).width);
    const CSize outer = windowSizeForClientSize(extent);
    return LayoutInfo(outer.width, outer.height, true, true);
}

void CCoreEditField::textChangedByControl() {
    if (isDestroying())
        return;
    listeners.notify([this](IEditFieldTextChangeListener& listener) { listener.textChanged(editOwner); });
}

CCoreEditArea::CCoreEditArea(IEditField* owner, wxWindow* handle, IWindowSystem* windowSystem)
    : CCoreEditField(owner, handle, windowSystem, false) {
    if (owner)
        setText(owner->getText());
}

// GTK keeps LF line ends: a CR LF pair becomes one LF on the way in, so that it reads back as LF.
void CCoreEditArea::setText(const String& text) {
    if (auto* box = dynamic_cast<wxTextCtrl*>(getNativeWindow()))
        box->SetValue(crLfToLf(toWxString(text)));
}

String CCoreEditArea::getText() {
    auto* box = dynamic_cast<wxTextCtrl*>(getNativeWindow());
    return box ? fromWxString(crLfToLf(box->GetValue())) : String("");
}

P<ICoreTextField> CCoreTextFieldFactory::create(ITextField* owner, IValueList*, bool) {
    wxWindow* parent = controlParentOf(owner);
    auto* label = new wxStaticText(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                                   wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_END);
    label->Show(owner->isVisible());
    return P<ICoreTextField>(zimra::create<CCoreTextField>(owner, label, windowSystem).get());
}

P<ICoreTextArea> CCoreTextAreaFactory::create(ITextField* owner, IValueList*, bool) {
    wxWindow* parent = controlParentOf(owner);
    auto* label = new wxStaticText(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxST_NO_AUTORESIZE);
    label->Show(owner->isVisible());
    return P<ICoreTextArea>(zimra::create<CCoreTextArea>(owner, label, windowSystem).get());
}

P<ICoreEditField> CCoreEditFieldFactory::create(IEditField* owner, IValueList* properties, bool) {
    wxWindow* parent = controlParentOf(owner);
    const bool password = properties && properties->getBool(String("password"), false);
    auto* box = new wxTextCtrl(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                               password ? wxTE_PASSWORD : 0);
    box->Show(owner->isVisible());
    return P<ICoreEditField>(zimra::create<CCoreEditField>(owner, box, windowSystem, password).get());
}

P<ICoreEditArea> CCoreEditAreaFactory::create(IEditField* owner, IValueList*, bool) {
    wxWindow* parent = controlParentOf(owner);
    auto* box = new wxTextCtrl(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                               wxTE_MULTILINE | wxVSCROLL);
    box->Show(owner->isVisible());
    return P<ICoreEditArea>(zimra::create<CCoreEditArea>(owner, box, windowSystem).get());
}

}  // namespace zimra::gui::wx
