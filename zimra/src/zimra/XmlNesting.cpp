// The nesting limit of the XML the framework parses.
#include "XmlNesting.h"

#include <cstring>

namespace zimra::xmlnesting {

namespace {

size_t skipPast(const std::string& text, size_t from, const char* end) {
    const size_t at = text.find(end, from);
    return at == std::string::npos ? text.size() : at + std::strlen(end);
}

void locate(const std::string& text, size_t offset, int& row, int& column) {
    row = 1;
    column = 1;
    for (size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++row;
            column = 1;
        } else if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            ++column;
        }
    }
}

}  // namespace

bool exceedsLimit(const std::string& text, int& row, int& column) {
    int depth = 0;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        if (text.compare(i, 4, "<!--") == 0) {
            i = skipPast(text, i + 4, "-->");
        } else if (text.compare(i, 9, "<![CDATA[") == 0) {
            i = skipPast(text, i + 9, "]]>");
        } else if (text.compare(i, 2, "<?") == 0) {
            i = skipPast(text, i + 2, "?>");
        } else if (text.compare(i, 2, "<!") == 0) {
            // A document type declaration may hold an internal subset in brackets.
            int brackets = 0;
            for (i += 2; i < text.size(); ++i) {
                if (text[i] == '[')
                    ++brackets;
                else if (text[i] == ']')
                    --brackets;
                else if (text[i] == '>' && brackets <= 0)
                    break;
            }
            ++i;
        } else if (text.compare(i, 2, "</") == 0) {
            if (depth > 0)
                --depth;
            i = skipPast(text, i + 2, ">");
        } else {
            const size_t start = i;
            char quote = 0;
            bool empty = false;
            for (++i; i < text.size(); ++i) {
                const char c = text[i];
                if (quote) {
                    if (c == quote)
                        quote = 0;
                } else if (c == '"' || c == '\'') {
                    quote = c;
                } else if (c == '>') {
                    empty = text[i - 1] == '/';
                    break;
                }
            }
            ++i;
            if (!empty && ++depth > kMaxDepth) {
                locate(text, start, row, column);
                return true;
            }
        }
    }
    return false;
}

}  // namespace zimra::xmlnesting
