// The nesting limit of the XML the framework parses: TinyXML recurses per level and slows down with depth.
#pragma once

#include <string>

namespace zimra::xmlnesting {

// As libxml2's default: deeper documents are refused before TinyXML sees them, so that no crafted file
// can exhaust the stack or the time of the thread that reads it.
constexpr int kMaxDepth = 256;

// Whether the elements of the UTF-8 text nest deeper than kMaxDepth; row and column (from 1) then name
// the start tag that goes too deep. Comments, CDATA sections, processing instructions, declarations and
// quoted attribute values are skipped; malformed text is left to the parser.
bool exceedsLimit(const std::string& text, int& row, int& column);

}  // namespace zimra::xmlnesting
