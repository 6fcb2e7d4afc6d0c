// The texts of CUE sheet lines.
#include "CueText.h"

#include <array>

#include "../PlaylistFiles.h"

namespace playlist::cuesheet {

namespace {

constexpr std::string_view kSpace = " \t";

constexpr std::array<std::string_view, 14> kWords = {"FILE",  "TRACK", "INDEX",   "DISCID", "CATALOG",
                                                     "CDTEXTFILE", "TITLE", "COMMENT", "DATE", "FLAGS",
                                                     "GENRE", "ISRC",  "PERFORMER", "SONGWRITER"};

// The first word and the trimmed rest; false when there is no rest.
bool splitWord(std::string_view text, std::string_view& word, std::string& rest) {
    const std::size_t space = text.find_first_of(kSpace);
    if (space == std::string_view::npos)
        return false;
    word = text.substr(0, space);
    rest = trimBlanks(text.substr(space + 1));
    return true;
}

}  // namespace

std::string trimBlanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos)
        return {};
    return std::string(text.substr(first, text.find_last_not_of(kSpace) - first + 1));
}

CueLine tokenizeLine(std::string_view line) {
    CueLine out;
    const std::string trimmed = trimBlanks(line);
    std::string_view word;
    std::string rest;
    if (!splitWord(trimmed, word, rest))
        return out;
    if (word == "REM") {
        const std::string remark = rest;
        if (!splitWord(remark, word, rest)) {
            // A lone word after REM: a keyword without a value.
            word = remark;
            rest.clear();
        }
        for (std::size_t k = 0; k < kWords.size(); ++k)
            if (word == kWords[k]) {
                out.keyword = static_cast<Keyword>(k);
                out.value = rest;
                return out;
            }
        return out;
    }
    for (std::size_t k = 0; k < kWords.size(); ++k)
        if (word == kWords[k]) {
            out.keyword = static_cast<Keyword>(k);
            out.value = rest;
            break;
        }
    return out;
}

std::string unquoted(std::string_view value) {
    if (!value.empty() && value[0] == '"') {
        std::string inside;
        for (std::size_t i = 1; i < value.size(); ++i) {
            if (value[i] == '\\' && i + 1 < value.size() && value[i + 1] == '"') {
                inside += '"';
                ++i;
            } else if (value[i] == '"') {
                return inside;
            } else {
                inside += value[i];
            }
        }
        // No closing quote: the rest as it stands, without quotes at its end.
        while (!inside.empty() && inside.back() == '"')
            inside.pop_back();
        return inside;
    }
    const std::size_t first = value.find_first_not_of("\"'");
    if (first == std::string_view::npos)
        return {};
    return std::string(value.substr(first, value.find_last_not_of("\"'") - first + 1));
}

std::string quoted(const std::string& value) {
    std::string out = "\"";
    for (char c : files::oneLine(value)) {
        if (c == '"')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

}  // namespace playlist::cuesheet
