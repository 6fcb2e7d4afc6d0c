// The log files of the log folder: numbered crash reports and logs, the temporary report, feature logs.
#include "klndsk/CLogFileManager.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "klndsk/CXMLReport.h"
#include "klndsk/IKlnDskApp.h"
#include "klndsk/TextConversion.h"
#include "zimra/CException.h"
#include "zimra/CGlobalObjFactory.h"
#include "zimra/IPathes.h"
#include "zimra/IStreamManager.h"
#include "zimra/posix/CFileOperations.h"

namespace klndsk {

namespace log_files {

constexpr int32_t kMaxNumber = 999;

std::u16string numbered(const char* format, int32_t number) {
    char name[64];
    std::snprintf(name, sizeof name, format, number);
    return Utf8ToWide(name);
}

bool exists(const std::u16string& path) {
    struct stat info {};
    return ::lstat(WideToUtf8(path).c_str(), &info) == 0;
}

// Opens a new file; exclusive forbids replacing one that is there.
zimra::P<zimra::IOutStream> openNew(const std::u16string& path, bool exclusive) {
    if (exclusive) {
        // Made here with O_EXCL, so that nothing saved earlier is ever overwritten.
        const int fd = ::open(WideToUtf8(path).c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
        if (fd < 0)
            return nullptr;
        ::close(fd);
    }
    try {
        const zimra::P<zimra::IURI> uri = zimra::get<zimra::IPathes>()->pathToURI(StringFromCString(path));
        return zimra::get<zimra::IStreamManager>()->createOutStream(*uri, zimra::IStreamFactory::kShareRead,
                                                                    zimra::IStreamFactory::kCreateAlways, false);
    } catch (const zimra::CException&) {
        return nullptr;
    }
}

}  // namespace log_files

CLogFileManager::CLogFileManager() = default;

CLogFileManager::CLogFileManager(const std::u16string& folder) : fixedFolder(folder) {
    if (!fixedFolder.empty() && fixedFolder.back() != u'/')
        fixedFolder += u'/';
}

std::u16string CLogFileManager::folder() {
    if (!fixedFolder.empty())
        return fixedFolder;
    IKlnDskApp* app = getApp();
    return app ? app->getPath(0, 8) : std::u16string();
}

void CLogFileManager::searchNumber() {
    const std::u16string base = folder();
    for (int32_t n = 1; n <= log_files::kMaxNumber; ++n) {
        if (!log_files::exists(base + log_files::numbered("crashreport_%04d.xml", n)) &&
            !log_files::exists(base + log_files::numbered("crashlog_%04d.txt", n))) {
            nextNumber = n;
            return;
        }
    }
    // Every number is taken: none is handed out, so nothing saved earlier can be overwritten.
    nextNumber = 0;
    if (IKlnDskApp* app = getApp())
        if (CXMLReport* report = app->getSessionReport())
            report->AddError(std::string("Every crash report number is taken in the log folder"));
}

zimra::P<zimra::IOutStream> CLogFileManager::OpenLogFile(int32_t kind, zimra::String* path) {
    std::lock_guard<std::recursive_mutex> guard(mutex);
    const std::u16string base = folder();
    if (base.empty())
        return nullptr;
    zimra::posix::CFileOperations::createFolderPath(WideToUtf8(base));
    std::u16string file;
    bool exclusive = true;
    if (kind == kCrashLog || kind == kCrashReport) {
        if (kind == kCrashReport || nextNumber <= 0)
            searchNumber();
        // A crash log whose number a crash log of this process already took gets a fresh number.
        if (kind == kCrashLog && nextNumber > 0 && log_files::exists(base + log_files::numbered("crashlog_%04d.txt", nextNumber)))
            searchNumber();
        if (nextNumber <= 0)
            return nullptr;
        file = base + log_files::numbered(kind == kCrashLog ? "crashlog_%04d.txt" : "crashreport_%04d.xml", nextNumber);
    } else {
        file = base + u"temp-log_0001.xml";
        exclusive = false;
        if (log_files::exists(file))
            zimra::posix::CFileOperations::deleteFile(WideToUtf8(file));
    }
    zimra::P<zimra::IOutStream> out = log_files::openNew(file, exclusive);
    if (out && path)
        *path = StringFromCString(file);
    return out;
}

std::u16string CLogFileManager::GetFeatureLogPath(int32_t kind) {
    static const char16_t* const names[] = {u"mobile_backup.txt", u"carwizard.txt",  u"authoring.txt",
                                            u"moviedisc.txt",     u"audiobook.txt", u"coversearch.txt"};
    if (kind < 0 || kind > 5)
        return std::u16string();
    return folder() + names[kind];
}

}  // namespace klndsk
