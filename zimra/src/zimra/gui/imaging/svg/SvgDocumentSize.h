// The size an SVG document declares on its root element, in pixels at 96 DPI.
#pragma once

#include <optional>
#include <string_view>

namespace zimra::gui::format::svg {

struct SvgSize {
    double width = 0;
    double height = 0;
};

// The root <svg> element's width and height, each falling back to the viewBox's; nothing when the text holds no
// <svg element or neither gives a positive size.
std::optional<SvgSize> readSvgDocumentSize(std::string_view text);

// True when the text holds an <svg element at all.
bool looksLikeSvg(std::string_view text);

}  // namespace zimra::gui::format::svg
