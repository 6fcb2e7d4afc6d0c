// Where the user's folders are on this platform (XDG base and user directories), the user's name and
// language, and the folder for temporary files.
#pragma once

#include <string>

namespace zimra::posix {

// Folders come back as absolute UTF-8 paths that end with "/", or empty when they cannot be told.
class CKnownFolders {
public:
    // $HOME when it is absolute, else the home folder of the user's account.
    static std::string home();
    // The XDG base folder of the variable (XDG_DATA_HOME, XDG_CONFIG_HOME, XDG_CACHE_HOME ...) when it is
    // set to an absolute path, else the home folder followed by fallback (".local/share" ...).
    static std::string baseFolder(const char* variable, const char* fallback);
    // The user folder named by key ("DESKTOP", "DOCUMENTS", "MUSIC", "PICTURES", "VIDEOS" ...) in
    // $XDG_CONFIG_HOME/user-dirs.dirs; without an entry, ~/Desktop for the desktop and the home folder
    // for every other key.
    static std::string userFolder(const char* key);
    // The value of XDG_<key>_DIR in the text of a user-dirs.dirs file ("$HOME/..." or an absolute path),
    // with "/" appended; empty when the file has no valid entry for it.
    static std::string parseUserDirs(const std::string& text, const char* key, const std::string& home);

    // $XDG_CACHE_HOME/kilnworks27/, made (private to the user) when it is missing; when it cannot be made,
    // $TMPDIR/ and last /tmp/.
    static std::string tempFolder();

    // The language of a locale name as language-TERRITORY ("de_DE.UTF-8@euro" gives "de-DE",
    // "sr_RS@latin" gives "sr-Latn-RS"); empty for "C", "POSIX" and texts that name no language.
    static std::string languageOfLocale(const std::string& locale);
    // From LC_ALL, LC_MESSAGES or LANG, the first that is set and not empty; "en-US" for the C locale.
    static std::string userLanguage();
    // From the system's default locale (/etc/default/locale, /etc/locale.conf); "en-US" when none is set.
    static std::string systemLanguage();
    // The LANG value of a locale configuration text (shell-style assignments), empty when there is none.
    static std::string langOfLocaleConf(const std::string& text);

    // The account name of the effective user; empty when the account cannot be read.
    static std::string userName();
};

}  // namespace zimra::posix
