// GNU message catalogs in memory.
#include "wxutil/MessageCatalogData.h"

#include <algorithm>
#include <cstdint>

namespace wxutil {
namespace {

void appendCatalogWord(std::string& out, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

}  // namespace

std::string buildMessageCatalogData(std::vector<std::pair<std::string, std::string>> entries) {
    // A NUL would end the text early in the file: such entries cannot be written.
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [](const auto& entry) {
                                     return entry.first.find('\0') != std::string::npos ||
                                            entry.second.find('\0') != std::string::npos;
                                 }),
                  entries.end());
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    entries.erase(std::unique(entries.begin(), entries.end(),
                              [](const auto& a, const auto& b) { return a.first == b.first; }),
                  entries.end());
    entries.insert(entries.begin(), {std::string(), "Content-Type: text/plain; charset=UTF-8\n"});

    const uint32_t count = static_cast<uint32_t>(entries.size());
    const uint32_t headerSize = 28;
    const uint32_t originalsAt = headerSize;
    const uint32_t translationsAt = originalsAt + 8 * count;
    uint32_t textAt = translationsAt + 8 * count;

    std::string out;
    appendCatalogWord(out, 0x950412DEu);
    appendCatalogWord(out, 0);  // revision
    appendCatalogWord(out, count);
    appendCatalogWord(out, originalsAt);
    appendCatalogWord(out, translationsAt);
    appendCatalogWord(out, 0);  // no hash table
    appendCatalogWord(out, textAt);
    std::string texts;
    std::string translationTable;
    for (const auto& entry : entries) {
        appendCatalogWord(out, static_cast<uint32_t>(entry.first.size()));
        appendCatalogWord(out, textAt + static_cast<uint32_t>(texts.size()));
        texts += entry.first;
        texts.push_back('\0');
    }
    for (const auto& entry : entries) {
        appendCatalogWord(translationTable, static_cast<uint32_t>(entry.second.size()));
        appendCatalogWord(translationTable, textAt + static_cast<uint32_t>(texts.size()));
        texts += entry.second;
        texts.push_back('\0');
    }
    return out + translationTable + texts;
}

}  // namespace wxutil
