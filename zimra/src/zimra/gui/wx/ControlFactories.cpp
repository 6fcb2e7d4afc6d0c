// The factories of the framework's controls, registered with a window system under their type names.
#include "zimra/gui/wx/ControlFactories.h"

#include "zimra/Create.h"
#include "zimra/gui/wx/CCoreButtonControls.h"
#include "zimra/gui/wx/CCoreCanvasWindow.h"
#include "zimra/gui/wx/CCoreDateTimePicker.h"
#include "zimra/gui/wx/CCoreDropList.h"
#include "zimra/gui/wx/CCoreImageButton.h"
#include "zimra/gui/wx/CCoreImageDisplay.h"
#include "zimra/gui/wx/CCoreRangeControls.h"
#include "zimra/gui/wx/CCoreScrollPanel.h"
#include "zimra/gui/wx/CCoreTabView.h"
#include "zimra/gui/wx/CCoreTableView.h"
#include "zimra/gui/wx/CCoreTextControls.h"
#include "zimra/gui/wx/CFileDialog.h"
#include "zimra/gui/wx/CMessageBox.h"

namespace zimra::gui::wx {

namespace {

template <class Factory, class Interface>
void registerControlFactory(IWindowSystem* system) {
    const P<IBase> factory(static_cast<Interface*>(create<Factory>(system).get()));
    system->registerCoreWindowFactory(String(Interface::kName), factory);
}

template <class Factory, class Interface>
void registerDialogFactory(IWindowSystem* system) {
    const P<IBase> factory(static_cast<Interface*>(create<Factory>().get()));
    system->registerCoreWindowFactory(String(Interface::kName), factory);
}

}  // namespace

void registerControlFactories(IWindowSystem* system) {
    if (!system)
        return;
    registerControlFactory<CCoreTextFieldFactory, ICoreTextFieldFactory>(system);
    registerControlFactory<CCoreTextAreaFactory, ICoreTextAreaFactory>(system);
    registerControlFactory<CCoreEditFieldFactory, ICoreEditFieldFactory>(system);
    registerControlFactory<CCoreEditAreaFactory, ICoreEditAreaFactory>(system);
    registerControlFactory<CCoreCheckBoxFactory, ICoreCheckBoxFactory>(system);
    registerControlFactory<CCoreSelectFieldFactory, ICoreSelectFieldFactory>(system);
    registerControlFactory<CCoreButtonFactory, ICoreButtonFactory>(system);
    registerControlFactory<CCoreSliderBarFactory, ICoreSliderBarFactory>(system);
    registerControlFactory<CCoreProgressBarFactory, ICoreProgressBarFactory>(system);
    registerControlFactory<CCoreTableViewFactory, ICoreTableViewFactory>(system);
    registerControlFactory<CCoreCheckTableViewFactory, ICoreCheckTableViewFactory>(system);
    registerControlFactory<CCoreDropListFactory, ICoreDropListFactory>(system);
    registerControlFactory<CCoreTabViewFactory, ICoreTabViewFactory>(system);
    registerControlFactory<CCoreDateTimePickerFactory, ICoreDateTimePickerFactory>(system);
    registerControlFactory<CCoreImageButtonFactory, ICoreImageButtonFactory>(system);
    registerControlFactory<CCoreCanvasWindowFactory, ICoreCanvasWindowFactory>(system);
    registerControlFactory<CCoreImageDisplayFactory, ICoreImageDisplayFactory>(system);
    registerControlFactory<CCoreScrollPanelFactory, ICoreScrollPanelFactory>(system);
    registerControlFactory<CCoreScrollContentPanelFactory, ICoreScrollContentPanelFactory>(system);
    registerControlFactory<CCoreScrollTopPanelFactory, ICoreScrollTopPanelFactory>(system);
    registerDialogFactory<CMessageBoxFactory, IMessageBoxFactory>(system);
    registerDialogFactory<CFileDialogFactory, IFileDialogFactory>(system);
    registerDialogFactory<CFolderDialogFactory, IFolderDialogFactory>(system);
}

}  // namespace zimra::gui::wx
