// Reading the declared size of an SVG document from its root element's attributes.
#include "SvgDocumentSize.h"

#include <cctype>
#include <cstdlib>
#include <string>

namespace zimra::gui::format::svg {

namespace svgdocumentsize {

// Where the root element's start tag begins (just behind "<svg"), or npos.
size_t rootTag(std::string_view text) {
    for (size_t at = text.find("<svg"); at != std::string_view::npos; at = text.find("<svg", at + 1)) {
        const size_t after = at + 4;
        if (after >= text.size())
            return std::string_view::npos;
        const char c = text[after];
        if (std::isspace(static_cast<unsigned char>(c)) || c == '>' || c == '/')
            return after;
    }
    return std::string_view::npos;
}

std::optional<std::string> attribute(std::string_view tag, std::string_view name) {
    size_t at = 0;
    while (at < tag.size()) {
        while (at < tag.size() && std::isspace(static_cast<unsigned char>(tag[at])))
            ++at;
        const size_t nameStart = at;
        while (at < tag.size() && tag[at] != '=' && !std::isspace(static_cast<unsigned char>(tag[at])))
            ++at;
        const std::string_view found = tag.substr(nameStart, at - nameStart);
        while (at < tag.size() && std::isspace(static_cast<unsigned char>(tag[at])))
            ++at;
        if (at >= tag.size() || tag[at] != '=') {
            ++at;
            continue;
        }
        ++at;
        while (at < tag.size() && std::isspace(static_cast<unsigned char>(tag[at])))
            ++at;
        if (at >= tag.size() || (tag[at] != '"' && tag[at] != '\''))
            return std::nullopt;
        const char quote = tag[at++];
        const size_t end = tag.find(quote, at);
        if (end == std::string_view::npos)
            return std::nullopt;
        if (found == name)
            return std::string(tag.substr(at, end - at));
        at = end + 1;
    }
    return std::nullopt;
}

// A length with its unit, in pixels at 96 DPI; percentages and unknown units give 0 (no size).
double pixels(const std::string& text) {
    const char* start = text.c_str();
    char* end = nullptr;
    const double value = std::strtod(start, &end);
    if (end == start)
        return 0;
    std::string unit(end);
    while (!unit.empty() && std::isspace(static_cast<unsigned char>(unit.back())))
        unit.pop_back();
    constexpr double dpi = 96.0;
    if (unit.empty() || unit == "px")
        return value;
    if (unit == "pt")
        return value / 72.0 * dpi;
    if (unit == "pc")
        return value / 6.0 * dpi;
    if (unit == "mm")
        return value / 25.4 * dpi;
    if (unit == "cm")
        return value / 2.54 * dpi;
    if (unit == "in")
        return value * dpi;
    if (unit == "em")
        return value * 12.0;
    if (unit == "ex")
        return value * 12.0 * 0.52;
    return 0;
}

}  // namespace svgdocumentsize

bool looksLikeSvg(std::string_view text) {
    return svgdocumentsize::rootTag(text) != std::string_view::npos;
}

std::optional<SvgSize> readSvgDocumentSize(std::string_view text) {
    using namespace svgdocumentsize;
    const size_t start = rootTag(text);
    if (start == std::string_view::npos)
        return std::nullopt;
    const size_t close = text.find('>', start);
    if (close == std::string_view::npos)
        return std::nullopt;
    const std::string_view tag = text.substr(start, close - start);
    SvgSize size;
    if (auto width = attribute(tag, "width"))
        size.width = pixels(*width);
    if (auto height = attribute(tag, "height"))
        size.height = pixels(*height);
    if (size.width <= 0 || size.height <= 0) {
        if (auto box = attribute(tag, "viewBox")) {
            for (char& c : *box)
                if (c == ',')
                    c = ' ';
            const char* at = box->c_str();
            char* end = nullptr;
            double numbers[4];
            int count = 0;
            for (; count < 4; ++count) {
                numbers[count] = std::strtod(at, &end);
                if (end == at)
                    break;
                at = end;
            }
            if (count == 4) {
                if (size.width <= 0)
                    size.width = numbers[2];
                if (size.height <= 0)
                    size.height = numbers[3];
            }
        }
    }
    if (!(size.width > 0) || !(size.height > 0))
        return std::nullopt;
    return size;
}

}  // namespace zimra::gui::format::svg
