// Fuzz target: arbitrary text read as a "shellid" URI of a shell item ID list; what parses must write
// back to a URI that parses to the same items, and every refusal is a framework error.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "zimra/CException.h"
#include "zimra/CURI.h"
#include "zimra/Create.h"
#include "zimra/StringConversion.h"
#include "zimra/posix/CItemIDList.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > (1u << 18))
        return 0;
    using zimra::posix::CItemIDList;
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const std::string& candidate : {text, "shellid:" + text, "shellid:/" + text}) {
        zimra::P<CItemIDList> list;
        try {
            const zimra::P<zimra::CURI> uri = zimra::create<zimra::CURI>(zimra::fromUTF8(candidate));
            list = CItemIDList::parseURI(*uri);
        } catch (const zimra::CException&) {
            continue;
        }
        for (const std::string& item : list->getItems()) {
            if (item.empty() || item.size() > CItemIDList::kLargestItem)
                std::abort();
        }
        for (bool folder : {false, true}) {
            const zimra::P<CItemIDList> again = CItemIDList::parseURI(*list->toURI(folder));
            if (again->getItems() != list->getItems())
                std::abort();
        }
        try {
            CItemIDList::fromURI(*list->toURI(false));
        } catch (const zimra::CException&) {
        }
    }
    return 0;
}
