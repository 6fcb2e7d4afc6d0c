// Images built from real trees, checked by independent tools: isoinfo, xorriso, osirrox, iso-info.
#include "IsoTestSupport.h"

#include "fs/CISODirectory.h"
#include "testsupport/RunTool.h"
#include "testsupport/TempHome.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace enginetest;
namespace fsys = std::filesystem;

namespace {

fsys::path makeSampleTree() {
    const fsys::path root = kiln::test::makeTempDir("tree");
    fsys::create_directories(root / "Docs" / "Deep" / "Deeper");
    fsys::create_directories(root / "empty dir");
    writePatternFile(root / "readme.txt", 1234, 1);
    writePatternFile(root / "Docs" / "A long file name with spaces.text", 70000, 2);
    writePatternFile(root / "Docs" / "Deep" / "Deeper" / "bottom.bin", 2048, 3);
    writePatternFile(root / "Docs" / "zero", 0, 4);
    writePatternFile(root / "Mixed Case.Data", 4097, 5);
    return root;
}

}  // namespace

TEST(IsoImageBuild, JolietImageExtractsToTheSourceTree) {
    KILN_REQUIRE_TOOL("osirrox");
    KILN_REQUIRE_TOOL("isoinfo");
    const fsys::path tree = makeSampleTree();
    Engine engine(fs::option::IsoLevel1 | fs::option::Joliet);
    auto volume = engine.createVolume();
    volume->setVolumeName(engine.string("Kiln Sample").get());
    auto root = vexa::CPtr<vexa::IDirectory>::adopt(volume->rootDirectory());
    addTree(root.get(), tree, engine.manager.get());
    const fsys::path image = kiln::test::makeTempDir("img") / "sample.iso";
    buildImage(volume.get(), image);

    auto info = kiln::test::runTool({"isoinfo", "-d", "-i", image.string()});
    EXPECT_TRUE(info.ok()) << info.err;
    std::cout << info.out;
    auto listing = kiln::test::runTool({"isoinfo", "-l", "-J", "-i", image.string()});
    EXPECT_TRUE(listing.ok()) << listing.err;
    std::cout << listing.out << listing.err;

    const fsys::path out = kiln::test::makeTempDir("extract") / "x";
    auto extract = kiln::test::runTool({"osirrox", "-indev", image.string(), "-extract", "/", out.string()});
    std::cout << extract.out << extract.err;
    ASSERT_TRUE(extract.ok()) << extract.err;
    auto diff = kiln::test::runTool({"diff", "-r", tree.string(), out.string()});
    EXPECT_TRUE(diff.ok()) << diff.out << diff.err;
}
