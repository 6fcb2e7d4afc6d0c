// Developer entry point: writes a data-disc image (ISO 9660, Joliet, UDF) of one folder.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <sys/stat.h>
#include <variant>

#include "fs/CISOFilesystem.h"
#include "fs/FolderImport.h"
#include "fs/IsoDefinitions.h"
#include "vexa/CPtr.h"
#include "vexa/CVolumeContext.h"
#include "vexa/EngineCodes.h"
#include "vexa/EngineRoot.h"
#include "vexa/IDirectory.h"
#include "vexa/IISOVolume.h"
#include "vexa/StreamFile.h"
#include "vexa/TextCodec.h"

namespace {

int usage(FILE* out) {
    std::fprintf(out,
                 "usage: kiln-mkiso [--level 1|2] [--no-joliet] [--udf REVISION] [--udf-only]\n"
                 "                  [--name VOLUME] FOLDER IMAGE.iso\n"
                 "Writes a data-disc image of FOLDER: ISO 9660 names of the given level\n"
                 "(default 1) and, unless --no-joliet, Joliet long names.\n"
                 "  --udf REVISION  also a UDF file system over the same data (a bridge image);\n"
                 "                  REVISION is 1.02, 1.50, 2.00, 2.01, 2.50 or 2.60\n"
                 "  --udf-only      UDF alone, without ISO 9660 and Joliet trees (revision 2.01\n"
                 "                  unless --udf gives another)\n"
                 "IMAGE.iso is replaced only once the new image is complete; a device or pipe\n"
                 "is written in place. When it lies inside FOLDER it is left out of the image.\n");
    return out == stdout ? 0 : 2;
}

std::string textOf(const vexa::CMessageParameters::Value& value) {
    if (const auto* number = std::get_if<std::int64_t>(&value))
        return std::to_string(*number);
    return std::get<std::string>(value);
}

// The volume's messages in words where we know them.
void printMessages(const vexa::CVolumeContext& context) {
    for (const auto& message : context.messages()) {
        const auto& p = message.parameters;
        if (message.code == vexa::code::SourceFileUnreadable && p.count("PATH")) {
            std::string reason = p.count("REASON") ? textOf(p.at("REASON")) : std::string();
            if (reason.empty() && p.count("ERRNO"))
                reason = std::strerror(static_cast<int>(std::get<std::int64_t>(p.at("ERRNO"))));
            std::fprintf(stderr, "kiln-mkiso: cannot read '%s': %s\n", textOf(p.at("PATH")).c_str(), reason.c_str());
        } else {
            std::fprintf(stderr, "kiln-mkiso: %s\n", message.describe().c_str());
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::uint32_t options = fs::option::Joliet;
    std::uint32_t level = fs::option::IsoLevel1;
    std::uint32_t udf = 0;
    bool udfOnly = false;
    std::string volumeName;
    int i = 1;
    for (; i < argc && argv[i][0] == '-'; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h")
            return usage(stdout);
        if (arg == "--no-joliet") {
            options &= ~fs::option::Joliet;
        } else if (arg == "--level" && i + 1 < argc) {
            const std::string value = argv[++i];
            if (value != "1" && value != "2")
                return usage(stderr);
            level = value == "1" ? fs::option::IsoLevel1 : fs::option::IsoLevel2;
        } else if (arg == "--udf" && i + 1 < argc) {
            const std::string value = argv[++i];
            static const std::pair<const char*, std::uint32_t> kRevisions[] = {
                {"1.02", fs::option::Udf102}, {"1.50", fs::option::Udf150}, {"2.00", fs::option::Udf200},
                {"2.01", fs::option::Udf201}, {"2.50", fs::option::Udf250}, {"2.60", fs::option::Udf260}};
            udf = 0;
            for (const auto& [text, bit] : kRevisions)
                if (value == text)
                    udf = bit;
            if (!udf) {
                std::fprintf(stderr, "kiln-mkiso: unknown UDF revision '%s'\n", value.c_str());
                return usage(stderr);
            }
        } else if (arg == "--udf-only") {
            udfOnly = true;
        } else if (arg == "--name" && i + 1 < argc) {
            volumeName = argv[++i];
        } else {
            std::fprintf(stderr, "kiln-mkiso: unknown option '%s'\n", arg.c_str());
            return usage(stderr);
        }
    }
    if (argc - i != 2)
        return usage(stderr);
    const std::filesystem::path folder = argv[i];
    const std::string image = argv[i + 1];
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        std::fprintf(stderr, "kiln-mkiso: '%s' is not a folder\n", folder.c_str());
        return 1;
    }
    if (volumeName.empty())
        volumeName = std::filesystem::absolute(folder).lexically_normal().filename().string();
    if (udfOnly) {
        options = udf ? udf : fs::option::Udf201;
        level = 0;
    } else {
        options |= udf;
    }

    auto manager = vexa::CPtr<vexa::IEngineManager>::adopt(vexa::globalEngineManager());
    auto context = vexa::CPtr<vexa::CVolumeContext>::adopt(vexa::CVolumeContext::create());
    auto filesystem =
        vexa::CPtr<fs::CISOFilesystem>::adopt(fs::CISOFilesystem::create(manager.get(), options | level));
    auto volume = vexa::CPtr<vexa::IISOVolume>::adopt(filesystem->createVolume(context.get()));
    const std::u16string name16 = vexa::text::fromUtf8(volumeName);
    auto name = vexa::CPtr<vexa::IString>::adopt(
        manager->createString16(name16.data(), static_cast<std::int32_t>(name16.size())));
    volume->setVolumeName(name.get());

    auto root = vexa::CPtr<vexa::IDirectory>::adopt(volume->rootDirectory());
    fs::ImportReport report;
    const std::string failure = fs::importFolder(root.get(), folder, manager.get(), &report, {image});
    for (const auto& line : report.skipped)
        std::fprintf(stderr, "kiln-mkiso: skipped %s\n", line.c_str());
    for (const auto& line : report.notes)
        std::fprintf(stderr, "kiln-mkiso: note: %s\n", line.c_str());
    if (!failure.empty()) {
        std::fprintf(stderr, "kiln-mkiso: %s\n", failure.c_str());
        return 1;
    }
    if (!volume->build(0)) {
        std::fprintf(stderr, "kiln-mkiso: the image could not be built\n");
        printMessages(*context);
        return 1;
    }
    auto stream = vexa::CPtr<vexa::IReadStream>::adopt(volume->imageStream());
    if (const std::string written = vexa::writeStreamToFile(stream.get(), image); !written.empty()) {
        printMessages(*context);
        struct stat target {};
        const bool inPlace = ::stat(image.c_str(), &target) == 0 && !S_ISREG(target.st_mode);
        std::fprintf(stderr, "kiln-mkiso: %s%s\n", written.c_str(),
                     inPlace ? "" : "; no file was replaced or removed");
        return 1;
    }
    std::printf("kiln-mkiso: wrote %s (%llu bytes)\n", image.c_str(),
                static_cast<unsigned long long>(stream->getSize()));
    return 0;
}
