// Readers of the text files of /proc and /sys that the system service and the system information use.
#include "zimra/posix/CProcFiles.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <filesystem>

namespace zimra::posix {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }


// The value after "key" and a colon on a line of its own, trimmed; found false when there is none.
std::string keyValue(const std::string& text, const std::string& key, bool& found) {
    size_t lineStart = 0;
    found = false;
    while (lineStart < text.size()) {
        size_t lineEnd = text.find('\n', lineStart);
        if (lineEnd == std::string::npos)
            lineEnd = text.size();
        const std::string line = text.substr(lineStart, lineEnd - lineStart);
        const size_t colon = line.find(':');
        if (colon != std::string::npos && CProcFiles::trim(line.substr(0, colon)) == key) {
            found = true;
            return CProcFiles::trim(line.substr(colon + 1));
        }
        lineStart = lineEnd + 1;
    }
    return std::string();
}

// A run of decimal digits at the start of text, with an overflow check.
bool leadingDecimal(const std::string& text, size_t& at, uint64_t& value) {
    const size_t begin = at;
    value = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        const uint64_t digit = static_cast<uint64_t>(text[at] - '0');
        if (value > (UINT64_MAX - digit) / 10)
            return false;
        value = value * 10 + digit;
    }
    return at > begin;
}

}  // namespace

std::string CProcFiles::trim(const std::string& text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

std::string CProcFiles::readFile(const std::string& path, size_t maxBytes) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return std::string();
    std::string text;
    char buffer[4096];
    while (text.size() < maxBytes) {
        const size_t wanted = std::min(sizeof(buffer), maxBytes - text.size());
        const size_t got = std::fread(buffer, 1, wanted, file);
        if (got == 0)
            break;
        text.append(buffer, got);
    }
    std::fclose(file);
    return text;
}

std::vector<std::string> CProcFiles::sortedEntries(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string CProcFiles::readLine(const std::string& path) {
    std::string text = readFile(path, 4096);
    const size_t end = text.find('\n');
    if (end != std::string::npos)
        text.resize(end);
    return text;
}

int64_t CProcFiles::decimal(const std::string& text) {
    const std::string value = CProcFiles::trim(text);
    size_t at = 0;
    uint64_t number = 0;
    if (!leadingDecimal(value, at, number) || at != value.size() || number > static_cast<uint64_t>(INT64_MAX))
        return -1;
    return static_cast<int64_t>(number);
}

int64_t CProcFiles::memInfoBytes(const std::string& meminfo, const std::string& key) {
    bool found = false;
    const std::string value = keyValue(meminfo, key, found);
    if (!found)
        return -1;
    size_t at = 0;
    uint64_t number = 0;
    if (!leadingDecimal(value, at, number))
        return -1;
    const std::string unit = CProcFiles::trim(value.substr(at));
    uint64_t scale = 1;
    if (unit == "kB")
        scale = 1024;
    else if (!unit.empty())
        return -1;
    if (number > static_cast<uint64_t>(INT64_MAX) / scale)
        return -1;
    return static_cast<int64_t>(number * scale);
}

void CProcFiles::memoryStatus(const std::string& meminfo, const std::string& selfStatus, uint64_t addressSpace,
                              SMemoryStatus& out) {
    out = SMemoryStatus();
    const int64_t total = memInfoBytes(meminfo, "MemTotal");
    if (total >= 0)
        out.totalPhysical = static_cast<uint64_t>(total);
    int64_t available = memInfoBytes(meminfo, "MemAvailable");
    if (available < 0) {
        // Kernels before 3.14 have no estimate; free memory plus the caches is the usual stand-in.
        available = 0;
        for (const char* key : {"MemFree", "Buffers", "Cached"}) {
            const int64_t part = memInfoBytes(meminfo, key);
            if (part > 0)
                available += part;
        }
    }
    out.availablePhysical = static_cast<uint64_t>(available);
    if (out.totalPhysical != 0 && out.availablePhysical > out.totalPhysical)
        out.availablePhysical = out.totalPhysical;

    out.totalVirtual = addressSpace;
    const int64_t used = memInfoBytes(selfStatus, "VmSize");
    out.availableVirtual = used >= 0 && static_cast<uint64_t>(used) < addressSpace ? addressSpace - static_cast<uint64_t>(used) : 0;
}

CProcFiles::CpuInfo CProcFiles::cpuInfo(const std::string& cpuinfo) {
    // The first block: up to the first empty line.
    size_t end = cpuinfo.find("\n\n");
    const std::string block = end == std::string::npos ? cpuinfo : cpuinfo.substr(0, end + 1);
    CpuInfo info;
    bool found = false;
    for (const char* key : {"model name", "Processor", "cpu model", "Hardware"}) {
        info.name = keyValue(block, key, found);
        if (found && !info.name.empty())
            break;
    }
    if (info.name.empty()) {
        // Some machines name the model only once, after the per-processor blocks.
        for (const char* key : {"Hardware", "Model"}) {
            info.name = keyValue(cpuinfo, key, found);
            if (found && !info.name.empty())
                break;
        }
    }
    for (const char* key : {"vendor_id", "CPU implementer", "vendor"}) {
        info.vendor = keyValue(block, key, found);
        if (found && !info.vendor.empty())
            break;
    }
    const std::string mhz = keyValue(block, "cpu MHz", found);
    size_t at = 0;
    uint64_t whole = 0;
    if (found && leadingDecimal(mhz, at, whole) && whole <= INT32_MAX)
        info.clockMHz = static_cast<int32_t>(whole);
    return info;
}

bool CProcFiles::processStat(const std::string& stat, ProcessStat& out) {
    out = ProcessStat();
    size_t at = 0;
    uint64_t pid = 0;
    if (!leadingDecimal(stat, at, pid) || pid > UINT32_MAX)
        return false;
    const size_t open = stat.find('(', at);
    const size_t close = stat.rfind(')');
    if (open != at + 1 || close == std::string::npos || close < open)
        return false;
    // ") S 1234": the state letter, then the parent's id.
    size_t rest = close + 1;
    if (rest + 3 > stat.size() || stat[rest] != ' ' || stat[rest + 2] != ' ')
        return false;
    rest += 3;
    uint64_t parent = 0;
    if (!leadingDecimal(stat, rest, parent) || parent > UINT32_MAX)
        return false;
    out.pid = static_cast<uint32_t>(pid);
    out.parentPid = static_cast<uint32_t>(parent);
    out.name = stat.substr(open + 1, close - open - 1);
    return true;
}

bool CProcFiles::bitmapHasBit(const std::string& bitmap, int32_t bit) {
    if (bit < 0)
        return false;
    // The words, least significant last.
    std::vector<std::string> words;
    std::string word;
    for (char c : bitmap) {
        if (isBlank(c)) {
            if (!word.empty())
                words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty())
        words.push_back(word);
    const int32_t bitsPerWord = static_cast<int32_t>(sizeof(long) * CHAR_BIT);
    const size_t index = static_cast<size_t>(bit / bitsPerWord);
    if (index >= words.size())
        return false;
    const std::string& hex = words[words.size() - 1 - index];
    const int32_t inWord = bit % bitsPerWord;
    // The hexadecimal digit holding the bit, counted from the right.
    const size_t digitFromRight = static_cast<size_t>(inWord / 4);
    if (digitFromRight >= hex.size())
        return false;
    const char c = hex[hex.size() - 1 - digitFromRight];
    int value = 0;
    if (c >= '0' && c <= '9')
        value = c - '0';
    else if (c >= 'a' && c <= 'f')
        value = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        value = c - 'A' + 10;
    else
        return false;
    return (value >> (inWord % 4)) & 1;
}

}  // namespace zimra::posix
