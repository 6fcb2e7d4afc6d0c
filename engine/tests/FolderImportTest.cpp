// Folders of the local file system added to a volume: links stay out, errors name the entry.
#include "IsoTestSupport.h"

#include "fs/FolderImport.h"
#include "testsupport/TempHome.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace enginetest;
namespace fsys = std::filesystem;

TEST(FolderImport, PassesOverLinksSoNoTreeFromElsewhereOrLoopGetsIn) {
    const fsys::path outside = kiln::test::makeTempDir("outside");
    writePatternFile(outside / "secret.txt", 10, 1);
    const fsys::path tree = kiln::test::makeTempDir("tree");
    fsys::create_directories(tree / "sub");
    writePatternFile(tree / "sub" / "kept.bin", 100, 2);
    fsys::create_directory_symlink(outside, tree / "elsewhere");
    fsys::create_directory_symlink(tree, tree / "sub" / "loop");
    fsys::create_symlink(outside / "secret.txt", tree / "link.txt");

    Engine engine(fs::option::IsoLevel2 | fs::option::Joliet);
    auto volume = engine.createVolume();
    auto root = vexa::CPtr<vexa::IDirectory>::adopt(volume->rootDirectory());
    ASSERT_EQ(fs::importFolder(root.get(), tree, engine.manager.get()), "");

    const auto listing = listVolume(root.get(), false);
    std::vector<std::string> names;
    for (const auto& [path, entry] : listing)
        names.push_back(path);
    EXPECT_EQ(names, (std::vector<std::string>{"sub", "sub/kept.bin"}));
}

TEST(FolderImport, AFolderThatCannotBeOpenedIsNamedInTheError) {
    const fsys::path missing = kiln::test::makeTempDir("tree") / "gone";
    Engine engine(fs::option::IsoLevel1);
    auto volume = engine.createVolume();
    auto root = vexa::CPtr<vexa::IDirectory>::adopt(volume->rootDirectory());
    const std::string failure = fs::importFolder(root.get(), missing, engine.manager.get());
    EXPECT_NE(failure.find("cannot open folder"), std::string::npos) << failure;
    EXPECT_NE(failure.find(missing.string()), std::string::npos) << failure;
}

TEST(FolderImport, ReportsWhatItPassedOverAndNamesItCouldNotSpell) {
    const fsys::path tree = kiln::test::makeTempDir("tree");
    writePatternFile(tree / "kept.bin", 10, 1);
    writePatternFile(tree / "bad\xff" "name.txt", 10, 2);
    fsys::create_symlink(tree / "kept.bin", tree / "link");
    ASSERT_EQ(mkfifo((tree / "pipe").c_str(), 0600), 0);
    writePatternFile(tree / "image.iso", 10, 3);

    Engine engine(fs::option::IsoLevel2 | fs::option::Joliet);
    auto volume = engine.createVolume();
    auto root = vexa::CPtr<vexa::IDirectory>::adopt(volume->rootDirectory());
    fs::ImportReport report;
    ASSERT_EQ(fs::importFolder(root.get(), tree, engine.manager.get(), &report, {tree / "." / "image.iso"}), "");

    const std::string t = tree.string();
    EXPECT_EQ(report.skipped, (std::vector<std::string>{"'" + t + "/image.iso': it is the image being written",
                                                        "'" + t + "/link': it is a symbolic link",
                                                        "'" + t + "/pipe': it is a named pipe"}));
    EXPECT_EQ(report.notes, (std::vector<std::string>{"'" + t + "/bad\xff" "name.txt': the name is not valid UTF-8; "
                                                      "it is recorded as 'bad\xef\xbf\xbdname.txt'"}));
    const auto listing = listVolume(root.get(), false);
    EXPECT_EQ(listing.size(), 2u);
    EXPECT_TRUE(listing.count("kept.bin"));
}

TEST(FolderImport, AFileThatCannotBeReadFailsTheImportByName) {
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads every file whatever its permissions; the write-time check of a vanished file "
                        "is tested by ImageWriter.NamesAFileThatGrewOrVanishedAndTheReason";
    const fsys::path tree = kiln::test::makeTempDir("tree");
    writePatternFile(tree / "secret.bin", 10, 1);
    fsys::permissions(tree / "secret.bin", fsys::perms::none);
    Engine engine(fs::option::IsoLevel1);
    auto volume = engine.createVolume();
    auto root = vexa::CPtr<vexa::IDirectory>::adopt(volume->rootDirectory());
    const std::string failure = fs::importFolder(root.get(), tree, engine.manager.get());
    EXPECT_EQ(failure, "cannot read file '" + (tree / "secret.bin").string() + "': Permission denied");
}
