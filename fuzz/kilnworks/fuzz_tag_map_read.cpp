// Fuzz target: reads the tag of an arbitrary audio file into a tag map and writes the map back into the tag.
// The first byte chooses the file's extension (and so its tag format); the rest are the file's bytes.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "filetag/CFileTagFactory.h"
#include "klndsk/TagMap.h"
#include "klndsk/TextConversion.h"
#include "zimra/Base64.h"
#include "zimra/CException.h"
#include "zimra/CGlobalObjFactory.h"
#include "zimra/IPathes.h"

namespace {

const char* const kTagMapFuzzExtensions[] = {".mp3", ".flac", ".ogg", ".m4a", ".wav", ".opus", ".wma", ".ape"};

std::string tagMapFuzzFolder() {
    static const std::string folder = [] {
        char pattern[] = "/tmp/fuzz_tag_map_read.XXXXXX";
        const char* made = mkdtemp(pattern);
        if (!made)
            __builtin_trap();
        return std::string(made);
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1 || size > (1u << 20))
        return 0;
    const std::string file = tagMapFuzzFolder() + "/input" + kTagMapFuzzExtensions[data[0] % 8];
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    }
    try {
        auto uri = zimra::get<zimra::IPathes>()->pathToURI(klndsk::StringFromCString(klndsk::Utf8ToWide(file)));
        zimra::P<filetag::IFileTag> tag = filetag::CFileTagFactory::getInstance()->createFileTag(uri);
        const klndsk::TagMap tags = klndsk::ReadTagMapFromFileTag(tag);
        // Every picture the map names carries its MIME type and Base64 bytes that decode.
        for (const auto& [key, value] : tags) {
            if (value != u"TRUE" || key.rfind(u"COVERARTTYPE_", 0) != 0)
                continue;
            const auto mimeType = tags.find(key + u"_MIMETYPE");
            const auto bytes = tags.find(key + u"_DATA");
            if (mimeType == tags.end() || bytes == tags.end() || bytes->second.empty())
                __builtin_trap();
            const std::string text = klndsk::WideToUtf8(bytes->second);
            if (!zimra::base64Decode(text.data(), static_cast<int32_t>(text.size())))
                __builtin_trap();
        }
        klndsk::WriteTagMapToFileTag(tags, tag);
    } catch (const zimra::CException&) {
        // A damaged file or picture is reported as the framework's error.
    }
    return 0;
}
