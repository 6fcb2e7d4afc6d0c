// File types from a freedesktop MIME database the test writes, the desktop's default application through a
// stand-in xdg-mime, groups, and help files.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ValueTestText.h"
#include "testsupport/Fixtures.h"
#include "testsupport/TempHome.h"
#include "zimra/CGlobalObjFactory.h"
#include "zimra/CURI.h"
#include "zimra/Create.h"
#include "zimra/IFileTypesManager.h"
#include "zimra/IPathes.h"
#include "zimra/IString.h"
#include "zimra/posix/CFileTypesManager.h"

using namespace zimra;
using posix::CFileTypesManager;
namespace fs = std::filesystem;
using valuetest::str;
using valuetest::utf8;

namespace {

// A MIME database and a desktop entry in the test's own data folders, and xdg-mime standing in.
class MimeDatabase {
public:
    MimeDatabase() : root(kiln::test::makeTempDir("data")), bin(kiln::test::makeTempDir("bin")) {
        savedDirs = std::getenv("XDG_DATA_DIRS") ? std::getenv("XDG_DATA_DIRS") : "";
        savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
        setenv("XDG_DATA_DIRS", root.c_str(), 1);
        setenv("PATH", (bin.string() + ":" + savedPath).c_str(), 1);
        kiln::test::writeText(root / "mime/globs2",
                              "# comment\n"
                              "50:text/plain:*.txt\n"
                              "50:image/png:*.png\n"
                              "50:image/jpeg:*.jpg\n"
                              "60:image/jpeg:*.jpe\n"
                              "40:text/plain:*.jpe\n"
                              "50:application/zip:*.zip\n"
                              "50:text/x-readme:README*\n"
                              "50:audio/x-nodesc:*.nodesc\n");
        comment("text/plain", "Plain Text &amp; more");
        comment("image/png", "PNG image");
        comment("image/jpeg", "JPEG image");
        comment("application/zip", "Zip archive");
        comment("inode/directory", "Folder");
        kiln::test::writeText(root / "applications/kiln-viewer.desktop",
                              "[Desktop Entry]\nName=Kiln Viewer\nName[de]=Kiln-Betrachter\nExec=true %f\n");
        kiln::test::writeText(bin / "xdg-mime", "#!/bin/sh\ncase \"$2 $3\" in\n"
                                                "  'default image/png') echo 'kiln-viewer.desktop;' ;;\n"
                                                "  *) exit 1 ;;\nesac\n");
        ::chmod((bin / "xdg-mime").c_str(), 0755);
    }
    ~MimeDatabase() {
        setenv("XDG_DATA_DIRS", savedDirs.c_str(), 1);
        setenv("PATH", savedPath.c_str(), 1);
    }
    void comment(const std::string& type, const std::string& text) {
        kiln::test::writeText(root / "mime" / (type + ".xml"),
                              "<?xml version=\"1.0\"?>\n<mime-type xmlns=\"http://www.freedesktop.org/standards/"
                              "shared-mime-info\" type=\"" + type + "\">\n  <comment xml:lang=\"de\">Anders</comment>\n"
                              "  <comment>" + text + "</comment>\n</mime-type>\n");
    }
    fs::path root;
    fs::path bin;
    std::string savedDirs;
    std::string savedPath;
};

std::vector<std::string> extensionsOf(IFileType& type) {
    std::vector<std::string> out;
    for (P<IConstEnum> all = type.getExtensions(); all->hasMoreElements();)
        out.push_back(utf8(String(dynamic_cast<const IString*>(all->nextConst().get()))));
    return out;
}

class Collect : public CObject, public virtual IFileTypeVisitor {
public:
    bool visit(IFileType& type, int32_t argument) override {
        seen.push_back(utf8(type.getDescription()) + (type.isGroup() ? " (group)" : ""));
        arguments.push_back(argument);
        return static_cast<int32_t>(seen.size()) != stopAfter;
    }
    std::vector<std::string> seen;
    std::vector<int32_t> arguments;
    int32_t stopAfter = -1;
};

}  // namespace

TEST(CFileTypesManager, DescribesExtensionsByTheMimeDatabaseAndTheirDefaultApplication) {
    MimeDatabase database;
    P<CFileTypesManager> types = create<CFileTypesManager>();
    P<IFileType> png = types->getFileTypeForExtension(str(".PNG"));
    ASSERT_TRUE(png);
    EXPECT_EQ(png.get(), types->getFileTypeForExtension(str(".png")).get());  // kept, whatever the case
    EXPECT_EQ(utf8(png->getDescription()), "PNG image");
    EXPECT_EQ(utf8(png->getIconURI()->toString()), "mimeicon:image/png");
    EXPECT_EQ(png->getPerceivedType(), 2);
    EXPECT_EQ(utf8(png->getApplicationName()), "Kiln Viewer");
    ASSERT_TRUE(png->getApplicationURI());
    EXPECT_EQ(utf8(png->getApplicationURI()->getName()), "true");
    EXPECT_EQ(extensionsOf(*png), std::vector<std::string>{".png"});

    P<IFileType> text = types->getFileTypeForExtension(str("txt"));
    ASSERT_TRUE(text);
    EXPECT_EQ(utf8(text->getDescription()), "Plain Text & more");
    EXPECT_EQ(utf8(text->getApplicationName()), "");
    EXPECT_FALSE(text->getApplicationURI());
    // The heavier glob decides.
    EXPECT_EQ(utf8(types->getFileTypeForExtension(str(".jpe"))->getDescription()), "JPEG image");
    // No description, no type.
    EXPECT_FALSE(types->getFileTypeForExtension(str(".nodesc")));
    EXPECT_FALSE(types->getFileTypeForExtension(str(".unknownext")));

    P<IFileType> folder = types->getFileTypeForURI(*createURI(str("file:///tmp/some/folder/")));
    ASSERT_TRUE(folder);
    EXPECT_EQ(utf8(folder->getDescription()), "Folder");
    EXPECT_EQ(folder.get(), types->getFileTypeForURI(*createURI(str("file:///tmp/some/folder/"))).get());
    EXPECT_EQ(types->getFileTypeForURI(*createURI(str("file:///tmp/a.zip"))).get(),
              types->getFileTypeForExtension(str(".zip")).get());
    EXPECT_FALSE(types->getFileTypeForURI(*createURI(str("file:///tmp/noextension"))));
}

TEST(CFileTypesManager, EnumeratesTypesThenTheirGroupsAndStartsAgainAfterAStop) {
    MimeDatabase database;
    P<CFileTypesManager> types = create<CFileTypesManager>();
    P<Collect> stopped = create<Collect>();
    stopped->stopAfter = 1;
    EXPECT_FALSE(types->enumerateFileTypes(*stopped, 7));
    EXPECT_EQ(stopped->seen.size(), 1u);
    P<Collect> all = create<Collect>();
    EXPECT_TRUE(types->enumerateFileTypes(*all, 9));
    EXPECT_EQ(all->seen, (std::vector<std::string>{"Plain Text & more", "PNG image", "JPEG image", "JPEG image",
                                                   "Zip archive", "Image Files (group)", "Text Files (group)",
                                                   "Compressed Files (group)"}));
    EXPECT_EQ(all->arguments.front(), 9);
    P<Collect> again = create<Collect>();
    EXPECT_TRUE(types->enumerateFileTypes(*again, 0));
    EXPECT_EQ(again->seen, all->seen);
    EXPECT_EQ(utf8(getPerceivedTypeName(3)), "Audio Files");
    EXPECT_EQ(utf8(getPerceivedTypeName(6)), "");
    EXPECT_EQ(CFileTypesManager::perceivedTypeOf("application/x-7z-compressed"), 5);
    EXPECT_EQ(CFileTypesManager::perceivedTypeOf("application/x-sharedlib"), 7);
    EXPECT_EQ(CFileTypesManager::perceivedTypeOf("application/pdf"), 0);
    EXPECT_TRUE(getFileTypesManager());
}

TEST(CHelpManager, OpensCompiledHelpFilesOnly) {
    P<IHelpManager> help = CGlobalObjFactory::get<IHelpManager>();
    EXPECT_TRUE(help->createHelp(*createURI(str("file:///opt/kiln/Help.CHM"))));
    EXPECT_FALSE(help->createHelp(*createURI(str("file:///opt/kiln/manual.pdf"))));
    EXPECT_EQ(posix::CChmHelp::targetOf("/h.chm", "start#intro"), "/h.chm::/start.htm#intro");
    EXPECT_EQ(posix::CChmHelp::targetOf("/h.chm", "burn.data/copy"), "/h.chm::/burn_data_copy.htm");
    EXPECT_EQ(posix::CChmHelp::targetOf("/h.chm", ""), "/h.chm");
}
