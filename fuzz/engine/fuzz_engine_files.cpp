// Fuzzes the engine's readers of the files a user hands it: project files (".crvprj"), the engine's
// own disc images (".crvdisc"), CUE sheets and plain images. The first byte picks the kind; the rest
// is the file. An opened image is read to its end, as a write from it would.
#include "vexa/lib/CDataProject.h"
#include "vexa/lib/ImageFiles.h"
#include "vexa/lib/ProjectFile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const std::string& workFolder() {
    static const std::string folder = [] {
        char name[] = "/tmp/fuzz_engine_files.XXXXXX";
        if (!::mkdtemp(name))
            std::abort();
        return std::string(name);
    }();
    return folder;
}

void writeFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        std::abort();
    if (size > 0 && std::fwrite(data, 1, size, file) != size)
        std::abort();
    std::fclose(file);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1 || size > (1u << 20))
        return 0;
    static const char* const names[] = {"project.crvprj", "image.crvdisc", "sheet.cue", "image.iso"};
    const std::size_t kind = data[0] % 4;
    const std::string path = workFolder() + "/" + names[kind];
    writeFile(path, data + 1, size - 1);
    if (kind == 0) {
        std::string failure;
        vexa::lib::CDataProject* project = vexa::lib::loadProjectFile(path, failure);
        if (project) {
            project->Release();
        } else if (failure.empty()) {
            __builtin_trap();  // a refusal always says why
        }
        return 0;
    }
    vexa::lib::OpenedImage opened = vexa::lib::openImageFile(path);
    if (!opened.stream) {
        if (opened.failure.empty())
            __builtin_trap();
        return 0;
    }
    std::vector<std::uint8_t> block(2048);
    std::uint64_t total = 0;
    while (total < opened.stream->getSize() + 2048) {
        const std::uint32_t got = opened.stream->read(block.data(), static_cast<std::uint32_t>(block.size()));
        if (got == 0)
            break;
        total += got;
    }
    // An image delivers exactly the size it announces.
    if (total != opened.stream->getSize() && !opened.stream->hasFailed())
        __builtin_trap();
    opened.stream->Release();
    return 0;
}
