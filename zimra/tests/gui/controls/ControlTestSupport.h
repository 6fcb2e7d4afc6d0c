// Framework windows that own the controls under test: each keeps the state its core window asks for, makes its
// core window through the window system's factory, and writes what it is told into a shared log.
#pragma once

#include <string>
#include <vector>

#include "../windows/WindowTestSupport.h"
#include "zimra/Cast.h"
#include "zimra/StringConversion.h"
#include "zimra/gui/ICoreButtonControls.h"
#include "zimra/gui/ICoreDateTimePicker.h"
#include "zimra/gui/ICoreDropList.h"
#include "zimra/gui/ICoreTabView.h"
#include "zimra/gui/ICoreTableView.h"
#include "zimra/posix/CIcon.h"

#include <wx/imaglist.h>

#include <map>
#include <numeric>
#include <set>
#include "zimra/gui/ICoreRangeControls.h"
#include "zimra/gui/ICoreTextControls.h"

namespace zimra::gui::test {

using Log = std::vector<std::string>;

inline std::string toUtf8(const String& text) {
    const String utf8 = toUTF8Encoded(text);
    return std::string(reinterpret_cast<const char*>(utf8->getData()), static_cast<size_t>(utf8->getByteLength()));
}

// A framework window whose core window comes from the factory registered under Factory::kName.
template <class Factory, class Self>
class TControlWindow : public CWindow {
public:
    TControlWindow(const char* name, Log* log, const IValueList* values = nullptr)
        : CWindow(values, nullptr), log(log) {
        setName(String(name));
    }
    ~TControlWindow() override { dispose(); }

    template <class Core>
    P<Core> core() {
        const P<ICoreWindow> window = getCoreWindow();
        return P<Core>(dynamic_cast<Core*>(window.get()));
    }

protected:
    void createCoreWindow() override {
        const P<IBase> found = getInheritedWindowSystem()->getCoreWindowFactory(String(Factory::kName));
        auto* factory = dynamic_cast<Factory*>(found.get());
        setCoreWindow(P<ICoreWindow>(Self::createWith(*factory, static_cast<Self*>(this), getProperties().get()).get()));
        getCoreWindow()->setRect(CLayoutGroup::getRect());
    }
    // A control whose factory takes more hides this with its own.
    template <class F, class S>
    static auto createWith(F& factory, S* self, IValueList* properties) {
        return factory.create(self, properties, false);
    }
    void note(const std::string& what) {
        if (log)
            log->push_back(what);
    }
    Log* log;
};

class CTestTextField : public TControlWindow<ICoreTextFieldFactory, CTestTextField>, public virtual ITextField {
public:
    using TControlWindow::TControlWindow;
    int32_t getAlignment() override { return alignment; }
    int32_t alignment = 0;
};

class CTestTextArea : public TControlWindow<ICoreTextAreaFactory, CTestTextArea>, public virtual ITextField {
public:
    using TControlWindow::TControlWindow;
    int32_t getAlignment() override { return 0; }
};

template <class Factory, class Self>
class TTestEdit : public TControlWindow<Factory, Self>, public virtual IEditField {
public:
    using TControlWindow<Factory, Self>::TControlWindow;
    bool isReadOnly() override { return readOnly; }
    char16_t getPasswordChar() override { return passwordChar; }
    std::vector<PFrail<IEditFieldTextChangeListener>> getTextChangeListeners() override { return listeners; }
    bool readOnly = false;
    char16_t passwordChar = 0;
    std::vector<PFrail<IEditFieldTextChangeListener>> listeners;
};

class CTestEditField : public TTestEdit<ICoreEditFieldFactory, CTestEditField> {
public:
    using TTestEdit::TTestEdit;
};

class CTestEditArea : public TTestEdit<ICoreEditAreaFactory, CTestEditArea> {
public:
    using TTestEdit::TTestEdit;
};

class CTestCheckBox : public TControlWindow<ICoreCheckBoxFactory, CTestCheckBox>, public virtual ICheckBox {
public:
    using TControlWindow::TControlWindow;
    bool isChecked() override { return checked; }
    void setChecked(bool value) override {
        checked = value;
        note(std::string("checked ") + (value ? "true" : "false"));
    }
    bool checked = false;
};

class CTestSelectField : public TControlWindow<ICoreSelectFieldFactory, CTestSelectField>,
                         public virtual ISelectField {
public:
    using TControlWindow::TControlWindow;
    bool isSelected() override { return selected; }
    void setSelected(bool value) override {
        selected = value;
        note(toUtf8(getName()) + " selected " + (value ? "true" : "false"));
    }
    bool selected = false;
};

class CTestButton : public TControlWindow<ICoreButtonFactory, CTestButton>, public virtual IButton {
public:
    CTestButton(const char* name, Log* log) : TControlWindow(name, log) {
        callback.function = [this](IButton*) { note("click callback"); };
    }
    const CallbackNode<IButton>* getClickCallbacks() override { return &callback; }
    std::vector<PFrail<IButtonListener>> getButtonListeners() override { return listeners; }
    std::vector<PFrail<IButtonListener>> listeners;
    CallbackNode<IButton> callback;
};

class CTestSliderBar : public TControlWindow<ICoreSliderBarFactory, CTestSliderBar>, public virtual ISliderBar {
public:
    CTestSliderBar(const char* name, Log* log) : TControlWindow(name, log) {
        callback.function = [this](ISliderBar*) { note("slider callback"); };
    }
    int32_t getOrientation() override { return 0; }
    double getLineFactor() override { return 1.5; }
    double getValue() override { return value; }
    void setValue(double v) override {
        value = v;
        note("slider value " + std::to_string(v));
    }
    double getMaximum() override { return maximum; }
    double getStep() override { return step; }
    double getTickSpacing() override { return 10; }
    const CallbackNode<ISliderBar>* getChangeCallbacks() override { return &callback; }
    double value = 0;
    double maximum = 100;
    double step = 1;
    CallbackNode<ISliderBar> callback;
};

class CTestProgressBar : public TControlWindow<ICoreProgressBarFactory, CTestProgressBar>,
                         public virtual IProgressBar {
public:
    using TControlWindow::TControlWindow;
    double getHeightInLines() override { return 1.5; }
    double getValue() override { return 25; }
    double getMaximum() override { return 100; }
};

class CTestDropItem : public CObject, public virtual IDropListItem {
public:
    explicit CTestDropItem(std::string text) : text(std::move(text)) {}
    String getText() override { return fromUTF8(std::string_view(text)); }
    std::string text;
};

// The items are texts; the owner notes each selection it is told.
class CTestDropList : public TControlWindow<ICoreDropListFactory, CTestDropList>, public virtual IDropList {
public:
    CTestDropList(const char* name, Log* log, int32_t mode, std::vector<std::string> texts)
        : TControlWindow(name, log), mode(mode) {
        for (auto& text : texts)
            items.push_back(create<CTestDropItem>(std::move(text)));
    }
    int32_t getListItemCount() override { return static_cast<int32_t>(items.size()); }
    P<IDropListItem> getListItem(int32_t index) override { return P<IDropListItem>(items.at(index).get()); }
    int32_t getListItemIndex(IDropListItem* item) override {
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i].get() == item)
                return static_cast<int32_t>(i);
        return -1;
    }
    int32_t getSelectedIndex() override { return selected; }
    void selectionChanged(int32_t index) override {
        selected = index;
        note(toUtf8(getName()) + " selected " + std::to_string(index));
    }
    std::vector<PFrail<IDropListTextChangeListener>> getTextChangeListeners() override { return listeners; }
    int32_t getMode() override { return mode; }
    int32_t mode;
    int32_t selected = -1;
    std::vector<P<CTestDropItem>> items;
    std::vector<PFrail<IDropListTextChangeListener>> listeners;
};

class CTestTab : public CObject, public virtual ITab {
public:
    explicit CTestTab(std::string title) : title(std::move(title)) {}
    String getTitle() override { return fromUTF8(std::string_view(title)); }
    std::string title;
};

// The page container is a label inside the tab view.
class CTestTabView : public TControlWindow<ICoreTabViewFactory, CTestTabView>, public virtual ITabView {
public:
    CTestTabView(const char* name, Log* log, std::vector<std::string> titles) : TControlWindow(name, log) {
        for (auto& title : titles)
            tabs.push_back(create<CTestTab>(std::move(title)));
        page = create<CTestTextField>("page", log);
    }
    int32_t getTabCount() override { return static_cast<int32_t>(tabs.size()); }
    P<ITab> getTab(int32_t index) override { return P<ITab>(tabs.at(index).get()); }
    int32_t getTabIndex(ITab* tab) override {
        for (size_t i = 0; i < tabs.size(); ++i)
            if (tabs[i].get() == tab)
                return static_cast<int32_t>(i);
        return -1;
    }
    int32_t getSelectedIndex() override { return selected; }
    void selectionChanged(ITab* tab, int32_t index) override {
        selected = index;
        note("tab " + std::to_string(index) + " " + (tab ? toUtf8(tab->getTitle()) : std::string("none")));
    }
    P<ILayoutItem> getPageContainer() override { return P<ILayoutItem>(page.get()); }
    std::vector<P<CTestTab>> tabs;
    int32_t selected = -1;
    P<CTestTextField> page;
};

// Made as a date or a time field; its change callbacks note the value they are given.
class CTestDateTimePicker : public TControlWindow<ICoreDateTimePickerFactory, CTestDateTimePicker>,
                            public virtual IDateTimePicker {
public:
    CTestDateTimePicker(const char* name, Log* log, bool dateMode) : TControlWindow(name, log), dateMode(dateMode) {
        first.function = [this](IDateTimePicker*, const DateTimeValue& v) { note("first callback " + text(v)); };
        second.function = [this](IDateTimePicker*, const DateTimeValue&) { note("second callback"); };
        first.next = &second;
    }
    std::vector<PFrail<IDateTimePickerDateTimeChangeListener>> getDateTimeChangeListeners() override {
        return listeners;
    }
    const DateTimeCallbackNode* getChangeCallbacks() override { return &first; }
    static std::string text(const DateTimeValue& v) {
        return std::to_string(v.year) + "-" + std::to_string(v.month) + "-" + std::to_string(v.day) + " " +
               std::to_string(v.hour) + ":" + std::to_string(v.minute) + ":" + std::to_string(v.second) + "." +
               std::to_string(v.millisecond);
    }
    bool dateMode;
    std::vector<PFrail<IDateTimePickerDateTimeChangeListener>> listeners;
    DateTimeCallbackNode first;
    DateTimeCallbackNode second;

    static P<ICoreDateTimePicker> createWith(ICoreDateTimePickerFactory& factory, CTestDateTimePicker* self,
                                             IValueList* properties) {
        return factory.create(self, properties, false, self->dateMode);
    }
};

class CColumn : public CObject, public virtual ITableColumn {
public:
    CColumn(const char* title, int32_t subItem) : title(title), subItem(subItem) {}
    String getTitle() override { return fromUTF8(std::string_view(title)); }
    int32_t getSizing() override { return kFitToContent; }
    int32_t getWidth() override { return 80; }
    int32_t getSubItemIndex() override { return subItem; }

private:
    const char* title;
    int32_t subItem;
};

// A square icon of one colour (blue, green, red, alpha).
inline P<IIcon> plainIcon(uint8_t b, uint8_t g, uint8_t r, int32_t side = 16) {
    std::vector<uint8_t> pixels;
    for (int32_t i = 0; i < side * side; ++i)
        pixels.insert(pixels.end(), {b, g, r, 255});
    return P<IIcon>(create<posix::CIcon>(side, side, std::move(pixels)).get());
}

// The colour in the middle of a part of an image-list picture, as "r,g,b".
inline std::string pictureColour(wxImageList& images, int32_t index, int x, int y) {
    const wxImage image = images.GetBitmap(index).ConvertToImage();
    return std::to_string(image.GetRed(x, y)) + "," + std::to_string(image.GetGreen(x, y)) + "," +
           std::to_string(image.GetBlue(x, y));
}

// Rows are numbers: the first `stored` keep an order of their own, the rest are computed from the index.
template <class Factory, class Self>
class TTestTable : public TControlWindow<Factory, Self>, public virtual ITableView {
public:
    TTestTable(Log* log, int32_t rows, int32_t stored) : TControlWindow<Factory, Self>("table", log), rows(rows), order(stored) {
        std::iota(order.begin(), order.end(), 0);
        columns = {create<CColumn>("Name", 0), create<CColumn>("Twice", 1)};
    }
    int32_t getColumnCount() override { return static_cast<int32_t>(columns.size()); }
    P<ITableColumn> getColumn(int32_t index) override { return P<ITableColumn>(columns.at(index).get()); }
    int32_t getColumnIndex(ITableColumn* column) override {
        for (size_t i = 0; i < columns.size(); ++i)
            if (columns[i].get() == column)
                return static_cast<int32_t>(i);
        return -1;
    }
    int32_t getRowCount() override { return rows; }
    String getCellText(int32_t row, int32_t subItem) override {
        ++cellRequests;
        const int32_t value = row < static_cast<int32_t>(order.size()) ? order[row] : row;
        const std::string text = subItem == 0 ? "row " + std::to_string(value) : std::to_string(2 * int64_t{value});
        return fromUTF8(std::string_view(text));
    }
    void rowStateChanged(int32_t row, int32_t state, int32_t changed) override {
        this->note("row " + std::to_string(row) + " state " + std::to_string(state) + " changed " + std::to_string(changed));
    }
    void moveRow(int32_t from, int32_t to) override {
        std::swap(order.at(from), order.at(to));
        this->note("move " + std::to_string(from) + " to " + std::to_string(to));
    }
    std::vector<PFrail<ITableViewRowClickListener>> getRowClickListeners() override { return {}; }
    bool isShowingImages() override { return showingImages; }
    P<IIcon> getRowIcon(int32_t row) override {
        const auto found = rowIcons.find(row);
        return found == rowIcons.end() ? P<IIcon>() : found->second;
    }
    // The owner's side of an insertion or removal in the middle.
    void insertRow(int32_t at, int32_t value) {
        order.insert(order.begin() + at, value);
        ++rows;
    }
    void removeRow(int32_t at) {
        order.erase(order.begin() + at);
        --rows;
    }

    int32_t rows;
    bool showingImages = false;
    std::map<int32_t, P<IIcon>> rowIcons;
    std::vector<int32_t> order;
    std::vector<P<CColumn>> columns;
    int64_t cellRequests = 0;
};

class CTestTable : public TTestTable<ICoreTableViewFactory, CTestTable> {
public:
    using TTestTable::TTestTable;
};

// The check state is the owner's: a toggle reported by the control is taken over.
class CTestCheckTable : public TTestTable<ICoreCheckTableViewFactory, CTestCheckTable>, public virtual ICheckTableView {
public:
    using TTestTable::TTestTable;
    bool isRowChecked(int32_t row) override { return checked.count(row) > 0; }
    P<IIcon> getUncheckedIcon() override { return uncheckedIcon; }
    P<IIcon> getCheckedIcon() override { return checkedIcon; }
    void rowStateChanged(int32_t row, int32_t state, int32_t changed) override {
        TTestTable::rowStateChanged(row, state, changed);
        if (changed & kRowChecked) {
            if (state & kRowChecked)
                checked.insert(row);
            else
                checked.erase(row);
        }
    }
    std::set<int32_t> checked;
    P<IIcon> uncheckedIcon;
    P<IIcon> checkedIcon;
};

// Records the notifications of edit boxes and buttons.
class CControlEventLog : public CObject,
                         public virtual IEditFieldTextChangeListener,
                         public virtual IButtonListener,
                         public virtual IDropListTextChangeListener,
                         public virtual IDateTimePickerDateTimeChangeListener {
public:
    CControlEventLog(Log& log, std::string tag) : log(log), tag(std::move(tag)) {}
    void textChanged(IDropList* list) override { log.push_back(tag + " text " + toUtf8(list->getName())); }
    void dateTimeChanged(IDateTimePicker* picker, int32_t isDate, const DateTimeValue* value) override {
        log.push_back(tag + " " + toUtf8(picker->getName()) + " " + std::to_string(isDate) + " " +
                      CTestDateTimePicker::text(*value));
    }
    void textChanged(IEditField* field) override { log.push_back(tag + " text " + toUtf8(field->getName())); }
    void buttonClicked(IButton* button) override { log.push_back(tag + " clicked " + toUtf8(button->getName())); }

private:
    Log& log;
    std::string tag;
};

}  // namespace zimra::gui::test
