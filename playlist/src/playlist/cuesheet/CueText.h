// The texts of CUE sheet lines: splitting a line into keyword and value, quoting and unquoting values.
#pragma once

#include <string>
#include <string_view>

namespace playlist::cuesheet {

enum class Keyword {
    File, Track, Index, DiscId, Catalog, CdTextFile, Title, Comment, Date, Flags, Genre, Isrc, Performer,
    Songwriter, Other
};

struct CueLine {
    Keyword keyword = Keyword::Other;
    std::string value;  // raw: blanks trimmed, quotes kept
};

// Blanks and tabs separate words; "REM WORD value" counts as "WORD value".
CueLine tokenizeLine(std::string_view line);
std::string trimBlanks(std::string_view text);
// A value without its quotes: the text inside leading double quotes up to the closing one (\" stands for
// a quote there), otherwise the value without quote characters or apostrophes at its ends.
std::string unquoted(std::string_view value);
// A value in double quotes on one line; a double quote inside becomes \".
std::string quoted(const std::string& value);

}  // namespace playlist::cuesheet
