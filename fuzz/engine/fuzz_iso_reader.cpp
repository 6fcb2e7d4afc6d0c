// Fuzzes the ISO 9660 reader: opens the input as an image and reads every directory and file it lists.
#include "fs/CISOFilesystem.h"
#include "vexa/CPtr.h"
#include "vexa/CVolumeContext.h"
#include "vexa/EngineRoot.h"
#include "vexa/IDirectory.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// The input is the image from block 16 on: the system area before it is always zeros, and
// leaving it out keeps the corpus small.
constexpr std::size_t kSystemArea = 16 * 2048;
constexpr int kMaxNodes = 4000;
constexpr int kMaxDepth = 40;
constexpr std::uint64_t kMaxBytes = 8u << 20;

struct Budget {
    int nodes = 0;
    std::uint64_t bytes = 0;
};

void readFile(vexa::IFile* file, Budget& budget) {
    auto data = vexa::CPtr<vexa::IReadStream>::adopt(file->getSourceStream());
    if (!data)
        return;
    unsigned char chunk[4096];
    while (budget.bytes < kMaxBytes) {
        const std::uint32_t got = data->read(chunk, sizeof chunk);
        if (got == 0)
            break;
        budget.bytes += got;
    }
    data->rewind();
    data->skip(data->getSize() / 2);
    data->read(chunk, 16);
}

void walk(vexa::IDirectory* directory, int depth, Budget& budget) {
    if (depth > kMaxDepth || budget.nodes > kMaxNodes)
        return;
    if (!directory->populate(vexa::dirkind::All))
        return;
    auto items = vexa::CPtr<vexa::IEnum>::adopt(directory->enumerate(vexa::dirkind::All));
    while (items && items->hasNext() && ++budget.nodes <= kMaxNodes) {
        auto node = vexa::CPtr<vexa::INode>::adopt(static_cast<vexa::INode*>(items->next(vexa::iid::Node)));
        if (!node)
            continue;
        auto name = vexa::CPtr<vexa::IString>::adopt(node->getName());
        vexa::EngineTime time;
        node->getTime(vexa::timekind::Modified, &time);
        if (auto* sub = vexa::query<vexa::IDirectory>(node.get(), vexa::iid::Directory)) {
            auto child = vexa::CPtr<vexa::IDirectory>::adopt(sub);
            walk(child.get(), depth + 1, budget);
        } else if (auto* file = vexa::query<vexa::IFile>(node.get(), vexa::iid::File)) {
            auto owned = vexa::CPtr<vexa::IFile>::adopt(file);
            readFile(owned.get(), budget);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> image(kSystemArea + size);
    if (size)
        std::memcpy(image.data() + kSystemArea, data, size);
    auto manager = vexa::CPtr<vexa::IEngineManager>::adopt(vexa::globalEngineManager());
    auto context = vexa::CPtr<vexa::CVolumeContext>::adopt(vexa::CVolumeContext::create());
    auto stream = vexa::CPtr<vexa::IReadStream>::adopt(manager->createMemoryStream(image.data(), image.size(), nullptr));
    // Both name spaces: the Joliet tree when there is one, and the ISO 9660 tree.
    for (std::uint32_t options : {0x9u, 0x1u}) {
        auto filesystem = vexa::CPtr<fs::CISOFilesystem>::adopt(fs::CISOFilesystem::create(manager.get(), options));
        auto volume = vexa::CPtr<vexa::IISOVolume>::adopt(filesystem->openVolume(stream.get(), context.get()));
        if (!volume)
            continue;
        auto name = vexa::CPtr<vexa::IString>::adopt(volume->volumeName());
        auto root = vexa::CPtr<vexa::IDirectory>::adopt(volume->rootDirectory());
        Budget budget;
        walk(root.get(), 0, budget);
        // Reading a directory twice must not disturb anything either.
        root->populate(vexa::dirkind::All);
        volume->estimateImageSize(1, 1);
    }
    return 0;
}
