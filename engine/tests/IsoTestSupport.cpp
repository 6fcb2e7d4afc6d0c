// Helpers the engine tests share.
#include "IsoTestSupport.h"

#include "fs/FolderImport.h"
#include "vexa/CEngineManager.h"
#include "vexa/CFileReadStream.h"
#include "vexa/EngineRoot.h"
#include "vexa/StreamFile.h"
#include "vexa/TextCodec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <sys/stat.h>

namespace enginetest {

Engine::Engine(std::uint32_t options)
    : manager(vexa::CPtr<vexa::IEngineManager>::adopt(vexa::globalEngineManager())),
      filesystem(vexa::CPtr<fs::CISOFilesystem>::adopt(fs::CISOFilesystem::create(manager.get(), options))),
      context(vexa::CPtr<vexa::CVolumeContext>::adopt(vexa::CVolumeContext::create())) {}

vexa::CPtr<fs::CISOVolume> Engine::createVolume(std::int32_t startBlock) {
    auto volume = vexa::CPtr<vexa::IISOVolume>::adopt(filesystem->createVolume(context.get()));
    auto* own = vexa::query<fs::CISOVolume>(volume.get(), fs::privateid::Volume);
    auto result = vexa::CPtr<fs::CISOVolume>::adopt(own);
    result->setStartBlock(startBlock);
    return result;
}

vexa::CPtr<fs::CISOVolume> Engine::openStream(vexa::IReadStream* stream) {
    auto volume = vexa::CPtr<vexa::IISOVolume>::adopt(filesystem->openVolume(stream, context.get()));
    if (!volume)
        return nullptr;
    return vexa::CPtr<fs::CISOVolume>::adopt(vexa::query<fs::CISOVolume>(volume.get(), fs::privateid::Volume));
}

vexa::CPtr<fs::CISOVolume> Engine::openImage(const std::filesystem::path& image) {
    auto stream = vexa::CPtr<vexa::IReadStream>::adopt(vexa::CFileReadStream::open(image.string()));
    if (!stream)
        return nullptr;
    return openStream(stream.get());
}

vexa::CPtr<vexa::IString> Engine::string(const std::string& utf8) const {
    const std::u16string text = vexa::text::fromUtf8(utf8);
    return vexa::CPtr<vexa::IString>::adopt(manager->createString16(text.data(), static_cast<std::int32_t>(text.size())));
}

vexa::CPtr<vexa::IReadStream> memoryStream(vexa::IEngineManager* manager, const std::string& bytes) {
    auto* copy = static_cast<char*>(std::malloc(bytes.size() ? bytes.size() : 1));
    std::copy(bytes.begin(), bytes.end(), copy);
    return vexa::CPtr<vexa::IReadStream>::adopt(manager->createOwnedMemoryStream(copy, bytes.size(), &std::free, nullptr));
}

std::string toUtf8(vexa::IString* text) { return text ? vexa::text::toUtf8(text->text16()) : std::string(); }

vexa::CPtr<fs::CISONode> nodeOf(vexa::IInterface* node) {
    return vexa::CPtr<fs::CISONode>::adopt(vexa::query<fs::CISONode>(node, fs::privateid::Node));
}

void addTree(vexa::IDirectory* directory, const std::filesystem::path& folder, vexa::IEngineManager* manager) {
    ASSERT_EQ(fs::importFolder(directory, folder, manager), "");
}

void writePatternFile(const std::filesystem::path& path, std::size_t size, unsigned seed) {
    std::string data(size, '\0');
    std::mt19937 rng(seed);
    for (auto& c : data)
        c = static_cast<char>(rng());
    std::ofstream(path, std::ios::binary).write(data.data(), static_cast<std::streamsize>(data.size()));
}

void buildImage(fs::CISOVolume* volume, const std::filesystem::path& image) {
    ASSERT_TRUE(volume->build(0)) << "build failed";
    auto stream = vexa::CPtr<vexa::IReadStream>::adopt(volume->imageStream());
    ASSERT_TRUE(stream);
    const std::string failure = vexa::writeStreamToFile(stream.get(), image.string());
    ASSERT_EQ(failure, "");
}

std::vector<unsigned char> readAll(vexa::IReadStream* stream) {
    std::vector<unsigned char> data(stream->getSize());
    stream->rewind();
    std::size_t done = 0;
    while (done < data.size()) {
        const std::uint32_t want = static_cast<std::uint32_t>(std::min<std::size_t>(data.size() - done, 1 << 20));
        const std::uint32_t got = stream->read(data.data() + done, want);
        if (got == 0)
            break;
        done += got;
    }
    data.resize(done);
    return data;
}

namespace {
void listInto(vexa::IDirectory* directory, const std::string& prefix, bool withContent,
              std::map<std::string, Entry>& out, int depth) {
    ASSERT_LT(depth, 64) << "directory tree too deep at " << prefix;
    ASSERT_TRUE(directory->populate(vexa::dirkind::All)) << "cannot read " << prefix;
    auto items = vexa::CPtr<vexa::IEnum>::adopt(directory->enumerate(vexa::dirkind::All));
    while (items->hasNext()) {
        auto node = vexa::CPtr<vexa::INode>::adopt(static_cast<vexa::INode*>(items->next(vexa::iid::Node)));
        auto name = vexa::CPtr<vexa::IString>::adopt(node->getName());
        const std::string path = prefix + toUtf8(name.get());
        if (auto* sub = vexa::query<vexa::IDirectory>(node.get(), vexa::iid::Directory)) {
            auto child = vexa::CPtr<vexa::IDirectory>::adopt(sub);
            out[path] = Entry{true, 0, {}};
            listInto(child.get(), path + "/", withContent, out, depth + 1);
        } else {
            auto file = vexa::CPtr<vexa::IFile>::adopt(vexa::query<vexa::IFile>(node.get(), vexa::iid::File));
            Entry entry{false, file->getSize(), {}};
            if (withContent) {
                auto source = vexa::CPtr<vexa::IReadStream>::adopt(file->getSourceStream());
                const auto data = readAll(source.get());
                entry.content.assign(data.begin(), data.end());
            }
            out[path] = entry;
        }
    }
}
}  // namespace

std::map<std::string, Entry> listVolume(vexa::IDirectory* directory, bool withContent) {
    std::map<std::string, Entry> out;
    listInto(directory, "", withContent, out, 0);
    return out;
}

std::map<std::string, Entry> listFolder(const std::filesystem::path& folder, bool withContent) {
    std::map<std::string, Entry> out;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        const std::string path = std::filesystem::relative(entry.path(), folder).string();
        if (entry.is_directory()) {
            out[path] = Entry{true, 0, {}};
        } else {
            Entry e{false, entry.file_size(), {}};
            if (withContent) {
                std::ifstream in(entry.path(), std::ios::binary);
                e.content.assign(std::istreambuf_iterator<char>(in), {});
            }
            out[path] = e;
        }
    }
    return out;
}

}  // namespace enginetest

