// Reading and writing the layer's INI-style profile files, with a user copy over the shipped one.
#include "scsi/devices/ProfileFile.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>
#include <strings.h>
#include <unistd.h>
#include <vector>

namespace scsi {

namespace profilefile_cpp {

std::mutex g_lock;
std::filesystem::path g_dataDirectory;
std::filesystem::path g_userDirectory;

std::filesystem::path ProgramFile() {
    std::error_code error;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path("kilnworks27") : self;
}

std::string Trim(const std::string& text) {
    std::size_t begin = text.find_first_not_of(" \t\r");
    if (begin == std::string::npos)
        return {};
    std::size_t end = text.find_last_not_of(" \t\r");
    return text.substr(begin, end - begin + 1);
}

std::vector<std::string> ReadLines(const std::filesystem::path& path, bool* exists) {
    std::vector<std::string> lines;
    std::ifstream in(path, std::ios::binary);
    if (exists)
        *exists = static_cast<bool>(in);
    std::string line;
    while (in && std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

bool IsSectionLine(const std::string& line, std::string* name) {
    std::string trimmed = Trim(line);
    if (trimmed.size() < 2 || trimmed.front() != '[')
        return false;
    std::size_t close = trimmed.find(']');
    if (close == std::string::npos)
        return false;
    *name = Trim(trimmed.substr(1, close - 1));
    return true;
}

// Splits "key=value"; comment lines and lines without "=" are no entries.
bool IsKeyLine(const std::string& line, std::string* key, std::string* value) {
    std::string trimmed = Trim(line);
    if (trimmed.empty() || trimmed[0] == ';' || trimmed[0] == '#')
        return false;
    std::size_t equals = trimmed.find('=');
    if (equals == std::string::npos)
        return false;
    *key = Trim(trimmed.substr(0, equals));
    *value = Trim(trimmed.substr(equals + 1));
    return true;
}

bool Lookup(const std::filesystem::path& path, const char* section, const char* key, std::string* value) {
    bool exists = false;
    std::vector<std::string> lines = ReadLines(path, &exists);
    if (!exists)
        return false;
    bool inSection = false;
    for (const std::string& line : lines) {
        std::string name, k, v;
        if (IsSectionLine(line, &name)) {
            inSection = strcasecmp(name.c_str(), Trim(section).c_str()) == 0;
            continue;
        }
        if (inSection && IsKeyLine(line, &k, &v) && strcasecmp(k.c_str(), key) == 0) {
            if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
                v = v.substr(1, v.size() - 2);
            *value = v.substr(0, 511);
            return true;
        }
    }
    return false;
}

bool WriteLines(const std::filesystem::path& path, const std::vector<std::string>& lines) {
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    std::filesystem::path temporary = path;
    temporary += ".tmp" + std::to_string(::getpid());
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out)
            return false;
        for (const std::string& line : lines)
            out << line << '\n';
        out.flush();
        if (!out) {
            std::filesystem::remove(temporary, error);
            return false;
        }
    }
    std::filesystem::rename(temporary, path, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

}  // namespace profilefile_cpp

void SetProfileDirectories(const std::filesystem::path& dataDirectory, const std::filesystem::path& userDirectory) {
    std::lock_guard<std::mutex> lock(profilefile_cpp::g_lock);
    profilefile_cpp::g_dataDirectory = dataDirectory;
    profilefile_cpp::g_userDirectory = userDirectory;
}

std::filesystem::path ProfileDataDirectory() {
    std::lock_guard<std::mutex> lock(profilefile_cpp::g_lock);
    if (!profilefile_cpp::g_dataDirectory.empty())
        return profilefile_cpp::g_dataDirectory;
    return profilefile_cpp::ProgramFile().parent_path() / "share" / "kilnworks27";
}

std::filesystem::path ProfileUserDirectory() {
    std::lock_guard<std::mutex> lock(profilefile_cpp::g_lock);
    if (!profilefile_cpp::g_userDirectory.empty())
        return profilefile_cpp::g_userDirectory;
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && *config == '/')
        return std::filesystem::path(config) / "kilnworks27";
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home ? home : "/tmp") / ".config" / "kilnworks27";
}

ProfileFile ProfilePath(const std::string& relativePath, const std::string& defaultExtension) {
    std::string extension = defaultExtension.empty() ? std::string(".INI") : defaultExtension;
    if (relativePath.empty()) {
        std::filesystem::path name = profilefile_cpp::ProgramFile().filename();
        name.replace_extension(extension);
        return {ProfileDataDirectory() / name, ProfileUserDirectory() / name};
    }
    std::string text = relativePath;
    std::replace(text.begin(), text.end(), '\\', '/');
    std::filesystem::path path(text);
    if (!path.has_extension())
        path.replace_extension(extension);
    if (path.is_absolute())
        return {path, path};
    return {ProfileDataDirectory() / path, ProfileUserDirectory() / path};
}

std::string ProfileRead(const ProfileFile& file, const char* section, const char* key) {
    if (!section || !key)
        return {};
    std::string value;
    if (profilefile_cpp::Lookup(file.user, section, key, &value))
        return value;
    if (file.shipped != file.user && profilefile_cpp::Lookup(file.shipped, section, key, &value))
        return value;
    return {};
}

bool ProfileWriteText(const ProfileFile& file, const char* section, const char* key, const char* value) {
    using namespace profilefile_cpp;
    if (!section || !key || !value)
        return false;
    std::string text = std::string(value).substr(0, 511);
    std::replace(text.begin(), text.end(), '\n', '#');
    std::lock_guard<std::mutex> lock(g_lock);
    std::vector<std::string> lines = ReadLines(file.user, nullptr);
    std::string entry = std::string(key) + "=" + text;
    bool inSection = false;
    std::size_t sectionEnd = std::string::npos;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string name, k, v;
        if (IsSectionLine(lines[i], &name)) {
            if (inSection)
                break;
            inSection = strcasecmp(name.c_str(), Trim(section).c_str()) == 0;
            if (inSection)
                sectionEnd = i + 1;
            continue;
        }
        if (!inSection)
            continue;
        if (IsKeyLine(lines[i], &k, &v) && strcasecmp(k.c_str(), key) == 0) {
            lines[i] = entry;
            return WriteLines(file.user, lines);
        }
        if (!Trim(lines[i]).empty())
            sectionEnd = i + 1;
    }
    if (sectionEnd == std::string::npos) {
        if (!lines.empty() && !Trim(lines.back()).empty())
            lines.emplace_back();
        lines.push_back("[" + std::string(section) + "]");
        lines.push_back(entry);
    } else {
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(sectionEnd), entry);
    }
    return WriteLines(file.user, lines);
}

ProfileEntry::ProfileEntry(ProfileFile file, std::string section, std::string key)
    : m_file(std::move(file)), m_section(std::move(section)), m_key(std::move(key)) {}

std::string ProfileEntry::Read() const { return ProfileRead(m_file, m_section.c_str(), m_key.c_str()); }

void ProfileEntry::WriteText(const char* text) { ProfileWriteText(m_file, m_section.c_str(), m_key.c_str(), text); }

void ProfileEntry::WriteInt(long value) { WriteText(std::to_string(value).c_str()); }

ProfileFile MessageFile() { return ProfilePath("MSG\\SCSI.MSG", ".MSG"); }

std::string MessageText(const char* section, const char* key) { return ProfileRead(MessageFile(), section, key); }

}  // namespace scsi
