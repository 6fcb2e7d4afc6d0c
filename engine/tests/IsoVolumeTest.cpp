// ISO volumes, directories and files: interfaces, counts, size estimates, loose files, lifecycle.
#include "IsoTestSupport.h"

#include "fs/CISODirectory.h"
#include "fs/CISOFile.h"
#include "fs/CXAFile.h"
#include "vexa/CImageSession.h"
#include "vexa/IXADirectory.h"

#include <gtest/gtest.h>

using namespace enginetest;

namespace {

vexa::CPtr<vexa::IFile> addBytes(Engine& engine, vexa::IDirectory* directory, const std::string& name, std::size_t size) {
    auto stream = memoryStream(engine.manager.get(), std::string(size, 'z'));
    return vexa::CPtr<vexa::IFile>::adopt(directory->addFile(engine.string(name).get(), stream.get()));
}

template <class T>
bool answers(vexa::IInterface* object, vexa::InterfaceId id) {
    void* out = nullptr;
    const bool ok = object->QueryInterface(id, &out);
    if (ok)
        static_cast<vexa::IInterface*>(static_cast<T*>(out))->Release();
    else
        EXPECT_EQ(out, nullptr);
    return ok;
}

TEST(IsoVolume, AnswersOnlyTheViewsItsOptionsAllow) {
    Engine plain(fs::option::IsoLevel1);
    auto volume = plain.createVolume();
    EXPECT_TRUE(answers<vexa::IISOVolume>(volume.get(), vexa::iid::ISOVolume));
    EXPECT_FALSE(answers<vexa::IXAVolume>(volume.get(), vexa::iid::XAVolume));
    EXPECT_FALSE(answers<vexa::IUDFVolume>(volume.get(), vexa::iid::UDFVolume));
    Engine rich(fs::option::IsoLevel1 | fs::option::CdXa | fs::option::Udf150);
    auto other = rich.createVolume();
    EXPECT_TRUE(answers<vexa::IXAVolume>(other.get(), vexa::iid::XAVolume));
    EXPECT_TRUE(answers<vexa::IUDFVolume>(other.get(), vexa::iid::UDFVolume));

    EXPECT_TRUE(answers<vexa::IFilesystem>(plain.filesystem.get(), vexa::iid::Filesystem));
    EXPECT_FALSE(answers<vexa::INode>(plain.filesystem.get(), vexa::iid::Node));
    EXPECT_FALSE(answers<vexa::IISOVolume>(plain.filesystem.get(), vexa::iid::ISOVolume));

    auto node = vexa::CPtr<fs::CISONode>::adopt(new fs::CISONode(volume.get(), nullptr));
    EXPECT_FALSE(answers<vexa::INode>(node.get(), vexa::iid::Node));
    EXPECT_TRUE(answers<vexa::IUDFNode>(node.get(), vexa::iid::UDFNode));
}

TEST(IsoVolume, CountsFilesDirectoriesAndTheirData) {
    Engine engine(fs::option::IsoLevel1);
    auto volume = engine.createVolume();
    auto root = vexa::CPtr<vexa::IDirectory>::adopt(volume->rootDirectory());
    auto file = addBytes(engine, root.get(), "one.bin", 1);
    EXPECT_EQ(volume->usedBytes(), 2048);
    EXPECT_EQ(volume->fileCount(), 1);
    EXPECT_EQ(file->getSize(), 1u);
    EXPECT_TRUE(root->removeNode(file.detach()));
    EXPECT_EQ(volume->usedBytes(), 0);
    EXPECT_EQ(volume->fileCount(), 0);

    auto folder = vexa::CPtr<vexa::IDirectory>::adopt(root->addDirectory(engine.string("folder").get()));
    addBytes(engine, folder.get(), "a", 10);
    addBytes(engine, folder.get(), "b", 5000);
    auto sub = vexa::CPtr<vexa::IDirectory>::adopt(folder->addDirectory(engine.string("sub").get()));
    EXPECT_EQ(volume->directoryTotal(), 2);
    EXPECT_EQ(volume->fileCount(), 2);
    EXPECT_EQ(volume->usedBytes(), 2048 + 6144);
    EXPECT_TRUE(root->removeNode(folder.detach()));
    EXPECT_EQ(volume->directoryTotal(), 0);
    EXPECT_EQ(volume->fileCount(), 0);
    EXPECT_EQ(volume->usedBytes(), 0);
}

TEST(IsoVolume, EnumeratorsSkipRemovedChildren) {
    Engine engine(fs::option::IsoLevel1);
    auto volume = engine.createVolume();
    auto root = vexa::CPtr<vexa::IDirectory>::adopt(volume->rootDirectory());
    auto a = addBytes(engine, root.get(), "a", 1);
    auto b = addBytes(engine, root.get(), "b", 1);
    auto d = vexa::CPtr<vexa::IDirectory>::adopt(root->addDirectory(engine.string("d").get()));
    auto files = vexa::CPtr<vexa::IEnum>::adopt(root->enumerate(vexa::dirkind::Files));
    EXPECT_EQ(files->getCount(), 2);
    a->AddRef();
    ASSERT_TRUE(root->removeNode(a.get()));
    EXPECT_EQ(files->getCount(), 1);
    files->reset();
    int seen = 0;
    while (files->hasNext()) {
        auto node = vexa::CPtr<vexa::IFile>::adopt(static_cast<vexa::IFile*>(files->next(vexa::iid::File)));
        EXPECT_EQ(toUtf8(vexa::CPtr<vexa::IString>::adopt(node->getName()).get()), "b");
        ++seen;
    }
    EXPECT_EQ(seen, 1);
    auto rootNode = vexa::CPtr<fs::CISODirectory>::adopt(vexa::query<fs::CISODirectory>(root.get(), fs::privateid::Directory));
    EXPECT_EQ(rootNode->children().size(), 3u);
    root->releaseChildren();
    EXPECT_EQ(rootNode->children().size(), 2u);
    EXPECT_EQ(root->enumerate(4), nullptr);
    EXPECT_FALSE(root->removeNode(a.get()));  // no longer a child
}

TEST(IsoVolume, RenamingAndRemovingMoveTheSizeEstimateUpToTheRoot) {
    Engine engine(fs::option::IsoLevel1 | fs::option::Joliet);
    auto volume = engine.createVolume();
    auto root = vexa::CPtr<vexa::IDirectory>::adopt(volume->rootDirectory());
    auto rootNode = vexa::CPtr<fs::CISODirectory>::adopt(vexa::query<fs::CISODirectory>(root.get(), fs::privateid::Directory));
    auto folder = vexa::CPtr<vexa::IDirectory>::adopt(root->addDirectory(engine.string("f").get()));
    auto folderNode = vexa::CPtr<fs::CISODirectory>::adopt(vexa::query<fs::CISODirectory>(folder.get(), fs::privateid::Directory));
    // Enough names to push the folder's content over one block.
    std::vector<vexa::CPtr<vexa::IFile>> files;
    for (int i = 0; i < 30; ++i)
        files.push_back(addBytes(engine, folder.get(), "file number " + std::to_string(i) + ".txt", 1));
    const std::uint64_t folderBefore = folderNode->contentSize();
    const std::uint64_t rootBefore = rootNode->contentSize();
    ASSERT_GT(folderNode->getContentSize(), 2048u);
    auto node = nodeOf(files[0].get());
    const std::uint64_t oldEstimate = node->estimateRecordSize();
    files[0]->setName(engine.string("a much longer name than before, really.txt").get());
    const std::uint64_t newEstimate = node->estimateRecordSize();
    EXPECT_EQ(folderNode->contentSize(), folderBefore + newEstimate - oldEstimate);
    EXPECT_EQ(rootNode->contentSize() - rootBefore, folderNode->getContentSize() - ((folderBefore + 2047) / 2048 * 2048));

    const std::uint64_t beforeRemoval = folderNode->contentSize();
    node->markRemoved();
    node->markRemoved();
    EXPECT_EQ(folderNode->contentSize(), beforeRemoval - newEstimate);
}

TEST(IsoVolume, CopiesShareDataButAreNotCounted) {
    Engine engine(fs::option::IsoLevel1);
    auto volume = engine.createVolume();
    auto root = vexa::CPtr<vexa::IDirectory>::adopt(volume->rootDirectory());
    auto original = addBytes(engine, root.get(), "orig.txt", 3000);
    vexa::EngineTime times[3];
    for (int k = 0; k < 3; ++k) {
        times[k].instant = 1000000000LL * (k + 1);
        times[k].offset = 0;
        ASSERT_TRUE(original->setTime(k, &times[k]));
    }
    const std::int64_t used = volume->usedBytes();
    auto copy = vexa::CPtr<vexa::IFile>::adopt(root->addCopy(original.get()));
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->isNotCounted());
    EXPECT_EQ(volume->usedBytes(), used);
    for (int k = 0; k < 3; ++k) {
        vexa::EngineTime t;
        copy->getTime(k, &t);
        EXPECT_EQ(t.instant, times[k].instant);
    }
    vexa::EngineTime ignored;
    EXPECT_EQ(copy->getTime(3, &ignored), nullptr);
    EXPECT_FALSE(copy->setTime(-1, &ignored));
    EXPECT_TRUE(root->removeNode(copy.detach()));
    EXPECT_EQ(volume->usedBytes(), used);
    EXPECT_EQ(root->addCopy(root.get()), nullptr);  // only files can be copied

    auto file = vexa::CPtr<fs::CISOFile>::adopt(vexa::query<fs::CISOFile>(original.get(), fs::privateid::File));
    file->replaceWithZeros(1000);
    EXPECT_EQ(original->getSize(), 1000u);
    const auto data = readAll(vexa::CPtr<vexa::IReadStream>::adopt(original->getSourceStream()).get());
    EXPECT_EQ(data, std::vector<unsigned char>(1000, 0));
}

TEST(IsoVolume, CdXaDirectoriesMakeCdXaFiles) {
    Engine engine(fs::option::IsoLevel1 | fs::option::CdXa);
    auto volume = engine.createVolume();
    auto root = vexa::CPtr<vexa::IDirectory>::adopt(volume->rootDirectory());
    auto file = addBytes(engine, root.get(), "data.bin", 2324);
    auto xa = vexa::CPtr<vexa::IXAFile>::adopt(vexa::query<vexa::IXAFile>(file.get(), vexa::iid::XAFile));
    ASSERT_TRUE(xa);
    EXPECT_EQ(xa->getXAFlags(), 0x100);
    EXPECT_EQ(xa->getFileNumber(), 0);
    EXPECT_FALSE(answers<vexa::IUDFNode>(file.get(), vexa::iid::UDFNode));

    auto xaRoot = vexa::CPtr<vexa::IXADirectory>::adopt(vexa::query<vexa::IXADirectory>(root.get(), vexa::iid::XADirectory));
    auto stream = memoryStream(engine.manager.get(), std::string(2324, 'v'));
    auto video = vexa::CPtr<vexa::IFile>::adopt(xaRoot->addXAFile(engine.string("v.dat").get(), stream.get(), 0x102, 3));
    auto content = vexa::CPtr<fs::CISOFile>::adopt(vexa::query<fs::CISOFile>(video.get(), fs::privateid::File));
    EXPECT_EQ(content->contentStream()->getSize(), 2336u);
    EXPECT_EQ(video->getSize(), 2324u);

    auto loose = vexa::CPtr<vexa::IFile>::adopt(volume->createLooseFile(engine.string("loose").get(), 300, stream.get()));
    auto looseXa = vexa::CPtr<vexa::IXAFile>::adopt(vexa::query<vexa::IXAFile>(loose.get(), vexa::iid::XAFile));
    ASSERT_TRUE(looseXa);
    EXPECT_EQ(looseXa->getXAFlags(), 0x100);
    EXPECT_EQ(loose->getParent(), nullptr);
}

TEST(IsoVolume, KeepsLooseFilesInBlockOrder) {
    Engine engine(fs::option::IsoLevel1);
    auto volume = engine.createVolume();
    auto stream = memoryStream(engine.manager.get(), "data");
    auto make = [&](const char* name, std::int32_t block) {
        return vexa::CPtr<vexa::IFile>::adopt(volume->createLooseFile(engine.string(name).get(), block, stream.get()));
    };
    auto a = make("a", 500);
    auto b = make("b", 400);
    auto c = make("c", 500);
    auto d = make("d", -1);
    std::vector<std::string> order;
    auto items = vexa::CPtr<vexa::IEnum>::adopt(volume->enumerateLooseFiles());
    while (items->hasNext()) {
        auto node = vexa::CPtr<vexa::IFile>::adopt(static_cast<vexa::IFile*>(items->next(vexa::iid::File)));
        order.push_back(toUtf8(vexa::CPtr<vexa::IString>::adopt(node->getName()).get()));
    }
    EXPECT_EQ(order, (std::vector<std::string>{"d", "b", "a", "c"}));
    EXPECT_EQ(volume->usedBytes(), 4 * 2048);

    auto root = vexa::CPtr<vexa::IDirectory>::adopt(volume->rootDirectory());
    auto stranger = addBytes(engine, root.get(), "s", 1);
    volume->removeLooseFile(stranger.get());
    EXPECT_EQ(volume->looseFiles().size(), 4u);
    volume->removeLooseFile(b.get());
    EXPECT_EQ(volume->looseFiles().size(), 3u);
    EXPECT_EQ(volume->usedBytes(), 3 * 2048 + 2048);
}

TEST(IsoVolume, EstimatesTheImageSize) {
    Engine engine(fs::option::IsoLevel1);
    auto volume = engine.createVolume();
    // Root content 0: X = 0; B = 3 + 0 directories + 1.
    EXPECT_EQ(volume->estimateImageSize(0, 0), 4u * 2048u + 98304u);
    Engine udf(fs::option::Udf102);
    auto udfVolume = udf.createVolume();
    EXPECT_GE(udfVolume->estimateImageSize(0, 0), 524288u + 589824u);
    EXPECT_EQ(volume->estimateImageSize(10, 0) % 2048, 0u);
    EXPECT_GT(volume->estimateImageSize(10, 0), volume->estimateImageSize(0, 0));
}

TEST(IsoVolume, RefusesChangesOnceSealed) {
    Engine engine(fs::option::IsoLevel1);
    auto volume = engine.createVolume();
    ASSERT_TRUE(volume->setVolumeName(engine.string("FIRST").get()));
    ASSERT_TRUE(volume->build(0));
    EXPECT_TRUE(volume->isSealed());
    EXPECT_FALSE(volume->setVolumeName(engine.string("SECOND").get()));
    EXPECT_EQ(toUtf8(vexa::CPtr<vexa::IString>::adopt(volume->volumeName()).get()), "FIRST");
    auto stream = memoryStream(engine.manager.get(), "x");
    EXPECT_EQ(volume->createLooseFile(engine.string("x").get(), 40, stream.get()), nullptr);
    EXPECT_FALSE(volume->setBootImage(stream.get()));
    ASSERT_TRUE(volume->reset());
    EXPECT_FALSE(volume->isSealed());
    EXPECT_TRUE(volume->setVolumeName(engine.string("SECOND").get()));
}

TEST(IsoVolume, AttachesOnlyToBlankSessions) {
    Engine engine(fs::option::IsoLevel1);
    auto medium = memoryStream(engine.manager.get(), std::string(64 * 2048, '\0'));
    auto blank = vexa::CPtr<vexa::ISession>::adopt(vexa::CImageSession::create(medium.get(), 20, false));
    auto recorded = vexa::CPtr<vexa::ISession>::adopt(vexa::CImageSession::create(medium.get(), 0, true));
    auto volume = engine.createVolume();
    EXPECT_FALSE(volume->attachToSession(recorded.get()));
    EXPECT_TRUE(volume->attachToSession(blank.get()));
    EXPECT_EQ(volume->startBlock(), 20);
    EXPECT_TRUE(volume->fitsSession(blank.get()));
    EXPECT_FALSE(volume->fitsSession(recorded.get()));
    EXPECT_EQ(engine.filesystem->createSessionVolume(recorded.get(), nullptr), nullptr);
    EXPECT_EQ(engine.filesystem->openSessionVolume(blank.get(), nullptr), nullptr);
}

TEST(IsoVolume, OffersTheConverterFactoryOfItsOptions) {
    const struct {
        std::uint32_t options;
        const char* expected;
    } cases[] = {{0, "MY_FILE.TXT;1"},
                 {fs::option::IsoLevel2, "MY_FILE.TXT;1"},
                 {fs::option::IsoRomeo, "MY FILE.TXT"},
                 {fs::option::Joliet, "my file.txt;1"},
                 {fs::option::Joliet | fs::option::JolietRestricted, "my file.txt;1"}};
    for (const auto& c : cases) {
        Engine engine(c.options);
        auto volume = engine.createVolume();
        auto factory = vexa::CPtr<vexa::INameConverterFactory>::adopt(volume->nameConverterFactory());
        auto converter = vexa::CPtr<vexa::INameConverter>::adopt(factory->createNameConverter());
        auto converted = vexa::CPtr<vexa::IString>::adopt(converter->convertNameToString(1, engine.string("my file.txt").get(), 0));
        EXPECT_EQ(toUtf8(converted.get()), c.expected) << std::hex << c.options;
    }
}

TEST(IsoVolume, MarksAnEmptyMedium) {
    Engine engine(fs::option::IsoLevel1);
    auto volume = engine.createVolume();
    volume->markEmptyMedium();
    const auto& terminator = volume->setTerminator();
    EXPECT_EQ(terminator[7], 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&terminator[8]), 11), "EMPTY MEDIA");
}

TEST(IsoVolume, NodesOutliveTheirVolumeSafely) {
    Engine engine(fs::option::IsoLevel1);
    auto volume = engine.createVolume();
    auto root = vexa::CPtr<vexa::IDirectory>::adopt(volume->rootDirectory());
    auto file = addBytes(engine, root.get(), "keep.txt", 10);
    volume.reset();
    auto more = addBytes(engine, root.get(), "after.txt", 10);
    EXPECT_TRUE(more);
    EXPECT_TRUE(root->removeNode(file.detach()));
}

}  // namespace
