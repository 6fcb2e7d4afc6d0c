// The framework's modal message box and its file and folder dialogs, with their factories. Result codes of the
// message box: 0 OK, 1 Cancel (also Abort), 2 Yes, 3 No, 4 Retry, 5 Ignore, -1 not shown yet.
#pragma once

#include <cstdint>
#include <vector>

#include "zimra/IURI.h"
#include "zimra/P.h"
#include "zimra/PFrail.h"
#include "zimra/String.h"
#include "zimra/gui/IWindow.h"

namespace zimra::gui {

class IMessageBox : public virtual IBase {
public:
    static constexpr int32_t kOK = 0;
    static constexpr int32_t kCancel = 1;
    static constexpr int32_t kYes = 2;
    static constexpr int32_t kNo = 3;
    static constexpr int32_t kRetry = 4;
    static constexpr int32_t kIgnore = 5;
    static constexpr int32_t kNotShown = -1;

    virtual void setOwner(IWindow* owner) = 0;
    virtual void setOwner(const P<IWindow>& owner) = 0;
    virtual P<IWindow> getOwner() = 0;
    virtual void setText(const String& text) = 0;
    virtual String getText() = 0;
    virtual void setCaption(const String& caption) = 0;
    virtual String getCaption() = 0;
    // 1 question, 2 warning, 3 error, anything else information.
    virtual void setIcon(int32_t icon) = 0;
    virtual int32_t getIcon() = 0;
    // 1 OK Cancel, 2 Yes No, 3 Yes No Cancel, 4 Retry Cancel, 5 Abort Retry Ignore, anything else OK.
    virtual void setButtons(int32_t buttons) = 0;
    virtual int32_t getButtons() = 0;
    // Modal; a box that cannot be shown or answers with no button of its own throws CError.
    virtual int32_t show() = 0;
    virtual int32_t getResult() = 0;
};

class IMessageBoxFactory : public virtual IBase {
public:
    static constexpr const char* kName = "zimra.gui.MessageBoxFactory";
    virtual P<IMessageBox> create(const String& caption, const String& text, int32_t icon, int32_t buttons) = 0;
    // The owner is not referenced; `reserved` has no meaning here.
    virtual int32_t showMessageBox(int32_t reserved, IWindow* owner, const String& caption, const String& text,
                                   int32_t icon, int32_t buttons) = 0;
};

// A file type of a file dialog: a description and its patterns (such as *.iso).
class IFileDialogFilter : public virtual IBase {
public:
    virtual String getDescription() = 0;
    virtual std::vector<String> getPatterns() = 0;
};

class IFileDialog : public virtual IBase {
public:
    static constexpr int32_t kSaveMode = 1;
    static constexpr int32_t kNoOverwritePrompt = 1;
    static constexpr int32_t kMultipleSelection = 2;

    virtual void setOwner(IWindow* owner) = 0;
    virtual void setOwner(const P<IWindow>& owner) = 0;
    virtual P<IWindow> getOwner() = 0;
    virtual void setMode(int32_t mode) = 0;
    virtual int32_t getMode() = 0;
    virtual void setOptions(int32_t options) = 0;
    virtual int32_t getOptions() = 0;
    virtual void addFilter(const P<IFileDialogFilter>& filter) = 0;
    // Before `index`; -1 appends.
    virtual void insertFilter(int32_t index, const P<IFileDialogFilter>& filter) = 0;
    virtual bool removeFilter(IFileDialogFilter* filter) = 0;
    virtual void removeFilterAt(int32_t index) = 0;
    virtual void clearFilters() = 0;
    virtual int32_t getFilterCount() = 0;
    virtual P<IFileDialogFilter> getFilter(int32_t index) = 0;
    virtual void setFilterIndex(int32_t index) = 0;
    virtual int32_t getFilterIndex() = 0;
    virtual void setDefaultExtension(const String& extension) = 0;
    virtual String getDefaultExtension() = 0;
    virtual void setDirectory(const IURI& directory) = 0;
    virtual P<IURI> getDirectory() = 0;
    virtual void setFile(const IURI& file) = 0;
    virtual P<IURI> getFile() = 0;
    virtual std::vector<P<IURI>> getResults() = 0;
    // True when the user confirmed; a cancel changes nothing. A dialog that cannot be shown throws CError.
    virtual bool show() = 0;
};

class IFolderDialog : public virtual IBase {
public:
    virtual void setOwner(IWindow* owner) = 0;
    virtual void setOwner(const P<IWindow>& owner) = 0;
    virtual P<IWindow> getOwner() = 0;
    virtual void setTitle(const String& title) = 0;
    virtual String getTitle() = 0;
    virtual void setFolder(const IURI& folder) = 0;
    virtual P<IURI> getFolder() = 0;
    virtual bool show() = 0;
};

class IFileDialogFactory : public virtual IBase {
public:
    static constexpr const char* kName = "zimra.gui.FileDialogFactory";
    virtual P<IFileDialog> create(int32_t mode, int32_t options, const IURI* file, const String& defaultExtension,
                                  const IURI* directory) = 0;
};

class IFolderDialogFactory : public virtual IBase {
public:
    static constexpr const char* kName = "zimra.gui.FolderDialogFactory";
    virtual P<IFolderDialog> create(const String& title) = 0;
};

}  // namespace zimra::gui
