// Who answers the framework's modal dialogs: the user through wx's dialogs, or, when one is set, an answerer
// that stands in for the user (tests, scripted runs). The answerer sees the real message dialog and what a file
// or folder dialog would be opened with.
#pragma once

#include <string>
#include <vector>

class wxMessageDialog;

namespace zimra::gui::wx {

struct FileDialogRequest {
    bool save = false;
    bool multiple = false;
    bool overwritePrompt = true;
    // wx's "description|pattern;pattern|..." form; empty without filters.
    std::string wildcard;
    int filterIndex = 0;
    std::string directory;
    std::string file;
    // Folder dialogs only.
    bool folder = false;
    std::string title;
};

struct DialogAnswer {
    // wxID_OK, wxID_CANCEL, ...; anything else is a dialog that failed.
    int code = 0;
    // Full paths: the chosen files or the chosen folder.
    std::vector<std::string> paths;
    int filterIndex = 0;
};

class IDialogAnswerer {
public:
    virtual ~IDialogAnswerer() = default;
    // The code ShowModal would give.
    virtual int answerMessageBox(wxMessageDialog& dialog) = 0;
    virtual DialogAnswer answerFileDialog(const FileDialogRequest& request) = 0;
};

// Null gives the dialogs back to the user. The answerer is not owned.
void setDialogAnswerer(IDialogAnswerer* answerer);
IDialogAnswerer* getDialogAnswerer();

}  // namespace zimra::gui::wx
