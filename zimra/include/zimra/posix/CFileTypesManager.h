// File types of this platform from the freedesktop MIME database, the desktop's default applications,
// and help files opened with the desktop's viewer.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "zimra/CObject.h"
#include "zimra/IFileTypesManager.h"

namespace zimra::posix {

class CFileType : public CObject, public virtual IFileType {
public:
    P<IURI> getIconURI() override { return iconURI; }
    String getDescription() override { return description; }
    P<IConstEnum> getExtensions() override;
    String getApplicationName() override { return applicationName; }
    P<IURI> getApplicationURI() override { return applicationURI; }
    bool isGroup() override { return group; }
    int32_t getPerceivedType() override { return perceivedType; }

    void setIconURI(const P<IURI>& uri) { iconURI = uri; }
    void setDescription(const String& text) { description = text; }
    void setPerceivedType(int32_t type) { perceivedType = type; }
    void addExtension(const String& extension) { extensions.push_back(extension); }
    void setApplicationName(const String& name) { applicationName = name; }
    void setApplicationURI(const P<IURI>& uri) { applicationURI = uri; }
    void setGroup(bool value) { group = value; }

private:
    String description = String(u"");
    String applicationName = String(u"");
    P<IURI> applicationURI;
    int32_t perceivedType = 0;
    std::vector<String> extensions;
    bool group = false;
    P<IURI> iconURI;
};

// The MIME types of extensions come from the database's globs (simple "*.ext" patterns, the heaviest
// first), else from the framework's own table; descriptions are the types' English comments, icons
// "mimeicon:" URIs, and the program the desktop's default application for the type (xdg-mime).
// Answers are kept; the lock lets any thread ask.
class CFileTypesManager : public CObject, public virtual IFileTypesManager {
public:
    bool enumerateFileTypes(IFileTypeVisitor& visitor, int32_t argument) override;
    P<IFileType> getFileTypeForExtension(const String& extension) override;
    P<IFileType> getFileTypeForURI(const IURI& uri) override;

    // The perceived type of a MIME type: text, image, audio and video by its media type; archives
    // compressed; shared libraries, executables and other system parts system files.
    static int32_t perceivedTypeOf(const std::string& mimeType);

private:
    void loadGlobs();
    std::string mimeTypeOf(const std::string& extension);
    // A new type for the MIME type, or null when the database has no description of it.
    P<CFileType> makeType(const std::string& mimeType, const std::string& extension);

    std::recursive_mutex mutex;
    bool globsLoaded = false;
    std::map<std::string, std::string> typeOfExtension;  // lower-case ".ext" to MIME type
    std::vector<std::string> extensionsInOrder;
    std::map<std::string, P<IFileType>> cache;
    std::vector<P<IFileType>> types;
    bool loaded = false;
};

// A help file the desktop's viewer shows (compiled HTML help, ".chm").
class CChmHelp : public CObject, public virtual IHelp {
public:
    explicit CChmHelp(const P<IURI>& file) : file(file) {}
    // Opens the file with the desktop's viewer; the topic names a page inside it.
    void showTopic(const String& topic) override;
    // The target of a topic: the file's path, and for a topic "::/" with every "." and "/" of the topic
    // turned into "_" and ".htm" put before its first "#" (or at its end).
    static std::string targetOf(const std::string& path, const std::string& topic);

private:
    P<IURI> file;
};

class CHelpManager : public CObject, public virtual IHelpManager {
public:
    P<IHelp> createHelp(const IURI& helpFile) override;
};

}  // namespace zimra::posix
