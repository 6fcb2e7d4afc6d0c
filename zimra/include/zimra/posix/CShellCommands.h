// Opening files with the desktop's associated program and finding that program (xdg-open, xdg-mime).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zimra::posix {

// Programs run through posix_spawnp with an argument vector, never through a shell, so no character of a
// file name can become a command.
class CShellCommands {
public:
    // xdg-open with the target; a relative path that begins with "-" gets "./" so that it reads as no
    // option.
    static std::vector<std::string> openCommand(const std::string& target);
    static std::vector<std::string> fileTypeCommand(const std::string& path);
    static std::vector<std::string> defaultApplicationCommand(const std::string& mimeType);

    // Starts the program and does not wait for it (a thread collects its exit); false when it could not be
    // started.
    static bool startDetached(const std::vector<std::string>& argv);
    // Runs the program with no input and returns the first line of its output, when it exits with 0.
    static std::optional<std::string> firstOutputLine(const std::vector<std::string>& argv);

    // The XDG data folders, the user's first: $XDG_DATA_HOME (or ~/.local/share), then $XDG_DATA_DIRS.
    static std::vector<std::string> dataFolders();
    // The text of a desktop entry found in the XDG data folders; empty when there is none.
    static std::string desktopEntryText(const std::string& desktopId);
    // The value of a key of the [Desktop Entry] group (unlocalised); empty when there is none.
    static std::string desktopEntryValue(const std::string& text, const std::string& key);
    // The program of the desktop entry (an id like "org.gnome.eog.desktop") found in the XDG data folders,
    // as an absolute path; empty when there is none or it is not on PATH.
    static std::string executableOfDesktopEntry(const std::string& desktopId);
    // The program named by the Exec key of a desktop entry's text, as written (unquoted); empty when the
    // text has no [Desktop Entry] group with an Exec key.
    static std::string programOfDesktopEntryText(const std::string& text);
    // The absolute path of a program name looked up on PATH (a name with "/" is taken as it is, when it is
    // executable); empty when there is none.
    static std::string findOnPath(const std::string& program);
    // The program that opens the file: its MIME type's default application's executable; empty when any
    // step gives nothing.
    static std::string associatedExecutable(const std::string& path);
};

}  // namespace zimra::posix
