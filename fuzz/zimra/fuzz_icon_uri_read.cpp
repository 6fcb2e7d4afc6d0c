// Fuzz target: arbitrary text read as an icon URI's embedded pixels, a "shellid" item list and a mount table.
#include <cstddef>
#include <cstdint>
#include <string>

#include "zimra/CException.h"
#include "zimra/CURI.h"
#include "zimra/String.h"
#include "zimra/posix/CIconFactory.h"
#include "zimra/posix/CItemIDList.h"
#include "zimra/posix/CVolumeManager.h"
#include "zimra/posix/ShellItems.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > (1u << 16))
        return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string zeroFree = text.substr(0, text.find('\0'));
    try {
        zimra::posix::CIconFactory::decodeEmbeddedIcon(zimra::String(zeroFree.c_str()));
    } catch (const zimra::CException& error) {
        error.what();
    }
    try {
        const zimra::P<zimra::CURI> uri = zimra::createURI(zimra::String(("shellid:" + zeroFree).c_str()));
        const zimra::P<zimra::posix::CItemIDList> list = zimra::posix::CItemIDList::parseURI(*uri);
        zimra::posix::idListToPath(*list, false);
    } catch (const zimra::CException& error) {
        error.what();
    }
    for (const auto& entry : zimra::posix::CVolumeManager::parseMountInfo(text))
        zimra::posix::CVolumeManager::isVolume(entry);
    return 0;
}
