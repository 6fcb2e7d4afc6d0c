// Section/key text files of the layer (the message file and the quirk profiles): shipped copy and user copy.
#pragma once

#include <filesystem>
#include <string>

namespace scsi {

// A profile named by a path relative to the program's data: the shipped copy is read, and the
// user's copy (where every write goes) is read first.
struct ProfileFile {
    std::filesystem::path shipped;
    std::filesystem::path user;
};

// The folders the relative paths start from. Empty paths restore the defaults: the program's data in
// share/kilnworks27 beside the running program, and the user's in $XDG_CONFIG_HOME/kilnworks27.
void SetProfileDirectories(const std::filesystem::path& dataDirectory, const std::filesystem::path& userDirectory);
std::filesystem::path ProfileDataDirectory();
std::filesystem::path ProfileUserDirectory();

// "MSG\SCSI.MSG" (either separator) names SCSI.MSG in the folder MSG of the data; a path without an
// extension takes the default extension, or ".INI" without one; an absolute path is used as it stands.
// Without a path: the program's own name with that extension.
ProfileFile ProfilePath(const std::string& relativePath, const std::string& defaultExtension = std::string());

// The value of key in section (at most 511 characters), empty when section, key or file are missing.
// Section and key names ignore letter case, as the profile functions they replace did.
std::string ProfileRead(const ProfileFile& file, const char* section, const char* key);
// Stores the value in the user's copy; every line feed becomes "#". Nothing for a null argument.
bool ProfileWriteText(const ProfileFile& file, const char* section, const char* key, const char* value);

class ProfileEntry {
public:
    ProfileEntry(ProfileFile file, std::string section, std::string key);
    std::string Read() const;
    void WriteText(const char* text);
    void WriteInt(long value);

private:
    ProfileFile m_file;
    std::string m_section;
    std::string m_key;
};

// Message file of the device classes: "MSG\SCSI.MSG".
ProfileFile MessageFile();
std::string MessageText(const char* section, const char* key);

}  // namespace scsi
