// The message box, file and folder dialogs over wx, and who answers them.
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>

#include "ControlSupport.h"
#include "zimra/CError.h"
#include "zimra/Create.h"
#include "zimra/CGlobalObjFactory.h"
#include "zimra/ISystem.h"
#include "zimra/gui/wx/CFileDialog.h"
#include "zimra/gui/wx/CMessageBox.h"
#include "zimra/gui/wx/DialogAnswerer.h"

namespace zimra::gui::wx {

namespace {

IDialogAnswerer* dialogAnswerer = nullptr;

// The owner's wx window, or none.
wxWindow* dialogParentOf(IWindow* owner) {
    const P<ICoreWindow> core = owner ? owner->getCoreWindow() : P<ICoreWindow>();
    return core ? core->getNativeWindow() : nullptr;
}

long iconStyle(int32_t icon) {
    switch (icon) {
    case 1:
        return wxICON_QUESTION;
    case 2:
        return wxICON_WARNING;
    case 3:
        return wxICON_ERROR;
    default:
        return wxICON_INFORMATION;
    }
}

long buttonStyle(int32_t buttons) {
    switch (buttons) {
    case 1:
    case 4:
        return wxOK | wxCANCEL;
    case 2:
        return wxYES_NO;
    case 3:
    case 5:
        return wxYES_NO | wxCANCEL;
    default:
        return wxOK;
    }
}

std::string utf8Of(const String& text) {
    return toUtf8(text);
}

CError dialogError(const char* what) {
    return CError(fromUTF8(std::string_view(what)), String("The dialog could not be shown."));
}

std::string localPath(const P<IURI>& uri) {
    if (!uri)
        return std::string();
    const String path = get<ISystem>()->uriToPath(CURI(*uri), false);
    return utf8Of(path);
}

P<IURI> uriOfPath(const std::string& path) {
    return P<IURI>(get<ISystem>()->pathToURI(fromUTF8(std::string_view(path))).get());
}

}  // namespace

void setDialogAnswerer(IDialogAnswerer* answerer) {
    dialogAnswerer = answerer;
}

IDialogAnswerer* getDialogAnswerer() {
    return dialogAnswerer;
}

int32_t CMessageBox::resultOf(int32_t buttons, int answer) {
    // Retry/Cancel shows Retry on the OK button; Abort/Retry/Ignore uses Yes, No and Cancel.
    const bool retryCancel = buttons == 4;
    const bool abortRetryIgnore = buttons == 5;
    const long style = buttonStyle(buttons);
    switch (answer) {
    case wxID_OK:
        return (style & wxOK) ? (retryCancel ? kRetry : kOK) : -1;
    case wxID_CANCEL:
        // Escape and the close button answer Cancel in every box that has one, or whose only button is OK.
        if (abortRetryIgnore)
            return kIgnore;
        return (style & wxCANCEL) ? kCancel : ((style & wxOK) ? kOK : -1);
    case wxID_YES:
        return (style & wxYES) ? (abortRetryIgnore ? kCancel : kYes) : -1;
    case wxID_NO:
        return (style & wxNO) ? (abortRetryIgnore ? kRetry : kNo) : -1;
    default:
        return -1;
    }
}

int32_t CMessageBox::show() {
    wxMessageDialog dialog(dialogParentOf(owner.get()), toWxString(text), toWxString(caption),
                           iconStyle(icon) | buttonStyle(buttons) | wxCENTRE);
    if (buttons == 4)
        dialog.SetOKCancelLabels(wxString("&Retry"), wxString("&Cancel"));
    else if (buttons == 5)
        dialog.SetYesNoCancelLabels(wxString("&Abort"), wxString("&Retry"), wxString("&Ignore"));
    const int answer = dialogAnswerer ? dialogAnswerer->answerMessageBox(dialog) : dialog.ShowModal();
    const int32_t code = resultOf(buttons, answer);
    // A box that failed must not read as an agreement.
    if (code < 0)
        throw dialogError("The message box failed without an answer.");
    result = code;
    return result;
}

P<IMessageBox> CMessageBoxFactory::create(const String& caption, const String& text, int32_t icon,
                                          int32_t buttons) {
    return P<IMessageBox>(zimra::create<CMessageBox>(caption, text, icon, buttons).get());
}

int32_t CMessageBoxFactory::showMessageBox(int32_t, IWindow* owner, const String& caption, const String& text,
                                           int32_t icon, int32_t buttons) {
    const P<IMessageBox> box = create(caption, text, icon, buttons);
    if (owner)
        box->setOwner(owner);
    return box->show();
}

void CFileDialog::insertFilter(int32_t index, const P<IFileDialogFilter>& filter) {
    if (index < 0 || index >= static_cast<int32_t>(filters.size()))
        filters.push_back(filter);
    else
        filters.insert(filters.begin() + index, filter);
}

bool CFileDialog::removeFilter(IFileDialogFilter* filter) {
    for (auto it = filters.begin(); it != filters.end(); ++it) {
        if (it->get() == filter) {
            filters.erase(it);
            return true;
        }
    }
    return false;
}

void CFileDialog::removeFilterAt(int32_t index) {
    if (index >= 0 && index < static_cast<int32_t>(filters.size()))
        filters.erase(filters.begin() + index);
}

P<IFileDialogFilter> CFileDialog::getFilter(int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(filters.size()))
        return P<IFileDialogFilter>();
    return filters[static_cast<size_t>(index)];
}

FileDialogRequest CFileDialog::makeRequest() {
    FileDialogRequest request;
    request.save = mode == kSaveMode;
    request.multiple = (options & kMultipleSelection) != 0;
    request.overwritePrompt = (options & kNoOverwritePrompt) == 0;
    for (const auto& filter : filters) {
        if (!request.wildcard.empty())
            request.wildcard += '|';
        std::string patterns;
        for (const String& pattern : filter->getPatterns())
            patterns += (patterns.empty() ? "" : ";") + utf8Of(pattern);
        request.wildcard += utf8Of(filter->getDescription()) + '|' + patterns;
    }
    request.filterIndex = filters.empty() ? 0 : filterIndex;
    // Paths of any length go to the dialog whole: nothing is copied into a buffer of fixed size.
    request.directory = localPath(directory);
    request.file = localPath(file);
    return request;
}

bool CFileDialog::show() {
    const FileDialogRequest request = makeRequest();
    DialogAnswer answer;
    if (dialogAnswerer) {
        answer = dialogAnswerer->answerFileDialog(request);
    } else {
        long style = request.save ? wxFD_SAVE : wxFD_OPEN;
        if (request.save && request.overwritePrompt)
            style |= wxFD_OVERWRITE_PROMPT;
        if (!request.save && request.multiple)
            style |= wxFD_MULTIPLE;
        wxFileDialog dialog(dialogParentOf(owner.get()), wxString(), wxString::FromUTF8(request.directory),
                            wxString::FromUTF8(request.file), wxString::FromUTF8(request.wildcard), style);
        if (!request.wildcard.empty())
            dialog.SetFilterIndex(request.filterIndex);
        answer.code = dialog.ShowModal();
        wxArrayString paths;
        if (request.multiple && !request.save)
            dialog.GetPaths(paths);
        else
            paths.push_back(dialog.GetPath());
        for (const wxString& path : paths)
            answer.paths.push_back(path.ToStdString(wxConvUTF8));
        answer.filterIndex = dialog.GetFilterIndex();
    }
    if (answer.code == wxID_CANCEL)
        return false;
    if (answer.code != wxID_OK || answer.paths.empty())
        throw dialogError("The file dialog failed without a choice.");
    // A single-selection dialog gives one file whatever came back.
    if (!request.multiple || request.save)
        answer.paths.resize(1);
    std::vector<P<IURI>> chosen;
    const std::string extension = utf8Of(defaultExtension);
    std::string folder;
    for (std::string path : answer.paths) {
        const size_t slash = path.rfind('/');
        const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
        if (folder.empty())
            folder = slash == std::string::npos ? std::string("/") : path.substr(0, slash + 1);
        if (request.save && !extension.empty() && name.find('.') == std::string::npos)
            path += extension;
        chosen.push_back(uriOfPath(path));
    }
    results = std::move(chosen);
    directory = uriOfPath(folder);
    file = results.front();
    if (!filters.empty())
        filterIndex = answer.filterIndex;
    return true;
}

bool CFolderDialog::show() {
    FileDialogRequest request;
    request.folder = true;
    request.title = utf8Of(title);
    request.directory = localPath(folder);
    DialogAnswer answer;
    if (dialogAnswerer) {
        answer = dialogAnswerer->answerFileDialog(request);
    } else {
        wxDirDialog dialog(dialogParentOf(owner.get()), toWxString(title), wxString::FromUTF8(request.directory),
                           wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
        answer.code = dialog.ShowModal();
        answer.paths.push_back(dialog.GetPath().ToStdString(wxConvUTF8));
    }
    if (answer.code == wxID_CANCEL)
        return false;
    if (answer.code != wxID_OK || answer.paths.empty() || answer.paths.front().empty())
        throw dialogError("The folder dialog failed without a choice.");
    folder = uriOfPath(answer.paths.front());
    return true;
}

P<IFileDialog> CFileDialogFactory::create(int32_t mode, int32_t options, const IURI* file,
                                          const String& defaultExtension, const IURI* directory) {
    auto dialog = zimra::create<CFileDialog>(mode, options);
    if (file)
        dialog->setFile(*file);
    if (directory)
        dialog->setDirectory(*directory);
    if (defaultExtension->getLength() > 0)
        dialog->setDefaultExtension(defaultExtension);
    return P<IFileDialog>(dialog.get());
}

P<IFolderDialog> CFolderDialogFactory::create(const String& title) {
    return P<IFolderDialog>(zimra::create<CFolderDialog>(title).get());
}

}  // namespace zimra::gui::wx
