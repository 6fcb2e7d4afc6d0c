// The framework's file and folder dialogs over wxFileDialog and wxDirDialog.
#pragma once

#include <vector>

#include "zimra/CObject.h"
#include "zimra/CURI.h"
#include "zimra/gui/ICommonDialogs.h"
#include "zimra/gui/wx/DialogAnswerer.h"

namespace zimra::gui::wx {

class CFileDialog : public CObject, public virtual IFileDialog {
public:
    CFileDialog(int32_t mode, int32_t options) : mode(mode), options(options) {}

    void setOwner(IWindow* window) override { owner = PFrail<IWindow>(window, false); }
    void setOwner(const P<IWindow>& window) override { owner = PFrail<IWindow>(window.get(), true); }
    P<IWindow> getOwner() override { return P<IWindow>(owner.get()); }
    void setMode(int32_t value) override { mode = value; }
    int32_t getMode() override { return mode; }
    void setOptions(int32_t value) override { options = value; }
    int32_t getOptions() override { return options; }
    void addFilter(const P<IFileDialogFilter>& filter) override { filters.push_back(filter); }
    void insertFilter(int32_t index, const P<IFileDialogFilter>& filter) override;
    bool removeFilter(IFileDialogFilter* filter) override;
    void removeFilterAt(int32_t index) override;
    void clearFilters() override { filters.clear(); }
    int32_t getFilterCount() override { return static_cast<int32_t>(filters.size()); }
    P<IFileDialogFilter> getFilter(int32_t index) override;
    void setFilterIndex(int32_t index) override { filterIndex = index; }
    int32_t getFilterIndex() override { return filterIndex; }
    void setDefaultExtension(const String& extension) override { defaultExtension = extension; }
    String getDefaultExtension() override { return defaultExtension; }
    void setDirectory(const IURI& uri) override { directory = P<IURI>(uri.clone()); }
    P<IURI> getDirectory() override { return directory; }
    void setFile(const IURI& uri) override { file = P<IURI>(uri.clone()); }
    P<IURI> getFile() override { return file; }
    std::vector<P<IURI>> getResults() override { return results; }
    bool show() override;

    // What the dialog would be opened with.
    FileDialogRequest makeRequest();

private:
    PFrail<IWindow> owner;
    int32_t mode;
    int32_t options;
    int32_t filterIndex = 0;
    std::vector<P<IFileDialogFilter>> filters;
    String defaultExtension = String("");
    P<IURI> directory;
    P<IURI> file;
    std::vector<P<IURI>> results;
};

class CFolderDialog : public CObject, public virtual IFolderDialog {
public:
    explicit CFolderDialog(const String& title) : title(title) {}

    void setOwner(IWindow* window) override { owner = PFrail<IWindow>(window, false); }
    void setOwner(const P<IWindow>& window) override { owner = PFrail<IWindow>(window.get(), true); }
    P<IWindow> getOwner() override { return P<IWindow>(owner.get()); }
    void setTitle(const String& value) override { title = value; }
    String getTitle() override { return title; }
    void setFolder(const IURI& uri) override { folder = P<IURI>(uri.clone()); }
    P<IURI> getFolder() override { return folder; }
    bool show() override;

private:
    PFrail<IWindow> owner;
    String title;
    P<IURI> folder;
};

class CFileDialogFactory : public CObject, public virtual IFileDialogFactory {
public:
    P<IFileDialog> create(int32_t mode, int32_t options, const IURI* file, const String& defaultExtension,
                          const IURI* directory) override;
};

class CFolderDialogFactory : public CObject, public virtual IFolderDialogFactory {
public:
    P<IFolderDialog> create(const String& title) override;
};

}  // namespace zimra::gui::wx
