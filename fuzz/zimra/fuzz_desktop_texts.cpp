// Fuzz target: the desktop's text files and texts the path service reads (user-dirs.dirs, locale settings,
// desktop entries, environment texts, file URIs); the first byte picks the reader.
#include <cstddef>
#include <cstdint>
#include <string>

#include "zimra/CURI.h"
#include "zimra/Create.h"
#include "zimra/StringConversion.h"
#include "zimra/posix/CKnownFolders.h"
#include "zimra/posix/CPathes.h"
#include "zimra/posix/CShellCommands.h"

using namespace zimra;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 6) {
    case 0: {
        // A user folder is absolute and ends with "/", or there is none.
        const std::string folder = posix::CKnownFolders::parseUserDirs(text, "MUSIC", "/home/u/");
        if (!folder.empty() && (folder.front() != '/' || folder.back() != '/'))
            __builtin_trap();
        break;
    }
    case 1:
        posix::CKnownFolders::languageOfLocale(posix::CKnownFolders::langOfLocaleConf(text));
        posix::CKnownFolders::languageOfLocale(text);
        break;
    case 2:
        posix::CShellCommands::programOfDesktopEntryText(text);
        break;
    case 3:
        posix::CPathes::unexpand(posix::CPathes::expand(text));
        break;
    case 4: {
        // A local path never carries a NUL, and a path's URI gives the path back.
        const P<CURI> uri = createURI(fromUTF8(text.data(), static_cast<int32_t>(text.size())));
        if (const std::optional<std::string> path = posix::CPathes::localPathOf(*uri)) {
            if (path->find('\0') != std::string::npos)
                __builtin_trap();
            const P<CURI> back = posix::CPathes::uriOfPath(*path);
            const std::optional<std::string> again = posix::CPathes::localPathOf(*back);
            if (!path->empty() && (!again || again->find('\0') != std::string::npos))
                __builtin_trap();
        }
        break;
    }
    default: {
        String bad("");
        create<posix::CPathes>()->checkFileName(fromUTF8(text.data(), static_cast<int32_t>(text.size())), bad);
        break;
    }
    }
    return 0;
}
