// Folders of the local file system added to a volume: links stay out, errors name the entry.
#include "IsoTestSupport.h"

#include "fs/FolderImport.h"
#include "testsupport/TempHome.h"

#include <gtest/gtest.h>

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
