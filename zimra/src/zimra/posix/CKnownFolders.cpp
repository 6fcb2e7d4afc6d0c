// Where the user's folders are on this platform (XDG base and user directories), the user's name and
// language, and the folder for temporary files.
#include "zimra/posix/CKnownFolders.h"
#include "zimra/posix/CProcFiles.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "zimra/posix/CFileOperations.h"

namespace zimra::posix {

namespace {

std::string asFolder(std::string path) {
    if (path.empty())
        return path;
    if (path.back() != '/')
        path += '/';
    return path;
}

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {};
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The value of a shell-style assignment NAME="value" or NAME=value, quotes removed and backslash escapes
// resolved; false when the value is malformed or would need a shell to read.
bool unquote(const std::string& raw, std::string& value) {
    value.clear();
    if (raw.empty())
        return true;
    if (raw.front() != '"') {
        value = raw;
        return raw.find_first_of("\"'\\$`") == std::string::npos || raw.rfind("$HOME", 0) == 0;
    }
    for (size_t i = 1; i < raw.size(); ++i) {
        const char c = raw[i];
        if (c == '"')
            return i + 1 == raw.size();
        if (c == '\\') {
            if (++i == raw.size())
                return false;
            value += raw[i];
        } else {
            value += c;
        }
    }
    return false;
}

std::string accountHome() {
    std::vector<char> buffer(16384);
    struct passwd entry {};
    struct passwd* found = nullptr;
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_dir)
        return {};
    return found->pw_dir;
}

}  // namespace

std::string CKnownFolders::home() {
    const char* value = std::getenv("HOME");
    if (value && value[0] == '/')
        return asFolder(value);
    const std::string account = accountHome();
    return account.empty() || account[0] != '/' ? std::string() : asFolder(account);
}

std::string CKnownFolders::baseFolder(const char* variable, const char* fallback) {
    const char* value = std::getenv(variable);
    if (value && value[0] == '/')
        return asFolder(value);
    const std::string base = home();
    return base.empty() ? base : asFolder(base + fallback);
}

std::string CKnownFolders::parseUserDirs(const std::string& text, const char* key, const std::string& home) {
    const std::string name = std::string("XDG_") + key + "_DIR";
    std::istringstream lines(text);
    std::string line;
    std::string result;
    while (std::getline(lines, line)) {
        line = CProcFiles::trim(line);
        if (line.empty() || line[0] == '#' || line.compare(0, name.size(), name) != 0 ||
            line.size() <= name.size() || line[name.size()] != '=')
            continue;
        std::string value;
        if (!unquote(line.substr(name.size() + 1), value))
            continue;
        if (value == "$HOME" || value.rfind("$HOME/", 0) == 0) {
            if (home.empty())
                continue;
            std::string base = home;
            while (base.size() > 1 && base.back() == '/')
                base.pop_back();
            value = base + value.substr(5);
        } else if (value.empty() || value[0] != '/') {
            continue;
        }
        // The last valid assignment wins, as when the shell reads the file.
        result = asFolder(value);
    }
    return result;
}

std::string CKnownFolders::userFolder(const char* key) {
    const std::string base = home();
    const std::string config = baseFolder("XDG_CONFIG_HOME", ".config");
    if (!config.empty()) {
        const std::string found = parseUserDirs(readText(config + "user-dirs.dirs"), key, base);
        if (!found.empty())
            return found;
    }
    if (base.empty())
        return base;
    return std::string(key) == "DESKTOP" ? base + "Desktop/" : base;
}

std::string CKnownFolders::tempFolder() {
    const std::string cache = baseFolder("XDG_CACHE_HOME", ".cache");
    if (!cache.empty()) {
        const std::string folder = cache + "kilnworks27";
        const CFileOperations::Outcome made = CFileOperations::createFolderPath(folder);
        struct stat info {};
        if ((made.ok() || made.error == EEXIST) && ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
            ::access(folder.c_str(), W_OK | X_OK) == 0) {
            if (made.ok())
                (void)::chmod(folder.c_str(), 0700);
            return folder + "/";
        }
    }
    const char* tmp = std::getenv("TMPDIR");
    if (tmp && tmp[0] == '/')
        return asFolder(tmp);
    return "/tmp/";
}

std::string CKnownFolders::languageOfLocale(const std::string& locale) {
    std::string name = locale;
    std::string modifier;
    if (const size_t at = name.find('@'); at != std::string::npos) {
        modifier = name.substr(at + 1);
        name.resize(at);
    }
    if (const size_t dot = name.find('.'); dot != std::string::npos)
        name.resize(dot);
    std::string language = name;
    std::string territory;
    if (const size_t underscore = name.find('_'); underscore != std::string::npos) {
        language = name.substr(0, underscore);
        territory = name.substr(underscore + 1);
    }
    const auto allLetters = [](const std::string& text) {
        for (const char c : text) {
            if (!std::isalpha(static_cast<unsigned char>(c)))
                return false;
        }
        return true;
    };
    if (language.size() < 2 || language.size() > 3 || !allLetters(language) || !allLetters(territory) ||
        territory.size() > 3)
        return {};
    for (char& c : language)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (char& c : territory)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    std::string result = language;
    if (modifier == "latin")
        result += "-Latn";
    else if (modifier == "cyrillic")
        result += "-Cyrl";
    if (!territory.empty())
        result += "-" + territory;
    return result;
}

std::string CKnownFolders::userLanguage() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && value[0]) {
            const std::string language = languageOfLocale(value);
            return language.empty() ? std::string("en-US") : language;
        }
    }
    return "en-US";
}

std::string CKnownFolders::langOfLocaleConf(const std::string& text) {
    std::istringstream lines(text);
    std::string line;
    std::string result;
    while (std::getline(lines, line)) {
        line = CProcFiles::trim(line);
        if (line.rfind("export ", 0) == 0)
            line = CProcFiles::trim(line.substr(7));
        if (line.rfind("LANG=", 0) != 0)
            continue;
        std::string value;
        std::string raw = line.substr(5);
        if (!raw.empty() && raw.front() == '\'' && raw.size() >= 2 && raw.back() == '\'')
            value = raw.substr(1, raw.size() - 2);
        else if (!unquote(raw, value))
            continue;
        result = value;
    }
    return result;
}

std::string CKnownFolders::systemLanguage() {
    for (const char* file : {"/etc/default/locale", "/etc/locale.conf"}) {
        const std::string lang = langOfLocaleConf(readText(file));
        if (!lang.empty()) {
            const std::string language = languageOfLocale(lang);
            return language.empty() ? std::string("en-US") : language;
        }
    }
    return "en-US";
}

std::string CKnownFolders::userName() {
    std::vector<char> buffer(16384);
    struct passwd entry {};
    struct passwd* found = nullptr;
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_name)
        return {};
    return found->pw_name;
}

}  // namespace zimra::posix
