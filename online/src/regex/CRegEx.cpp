// Regular expressions over PCRE2.
#define PCRE2_CODE_UNIT_WIDTH 16
#include "regex/pcre/CRegEx.h"

#include <pcre2.h>

#include <memory>

#include "zimra/CException.h"
#include "zimra/StringConversion.h"

namespace regex::pcre {

CRegEx::CRegEx() = default;

CRegEx::~CRegEx() {
    pcre2_code_free(static_cast<pcre2_code*>(code));
}

void CRegEx::compile(const std::string& pattern, int32_t options) {
    const std::u16string wide = zimra::toWideStdString(pattern);
    uint32_t flags = PCRE2_UTF | PCRE2_UCP;
    if (options & kCaseless)
        flags |= PCRE2_CASELESS;
    int error = 0;
    PCRE2_SIZE offset = 0;
    pcre2_code* made = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(wide.data()), wide.size(), flags, &error, &offset,
                                     nullptr);
    if (!made) {
        PCRE2_UCHAR message[256] = {};
        pcre2_get_error_message(error, message, 256);
        const std::u16string text(reinterpret_cast<const char16_t*>(message));
        throw zimra::CException(zimra::fromUTF8("Invalid regular expression '" + pattern + "' at " +
                                                std::to_string(offset) + ": " + zimra::toUtf8StdString(text)),
                                zimra::String(""));
    }
    pcre2_code_free(static_cast<pcre2_code*>(code));
    code = made;
}

bool CRegEx::match(const std::u16string& text, std::vector<CMatch>& groups) const {
    groups.clear();
    if (!code)
        return false;
    auto* compiled = static_cast<pcre2_code*>(code);
    std::unique_ptr<pcre2_match_data, void (*)(pcre2_match_data*)> data(
        pcre2_match_data_create_from_pattern(compiled, nullptr), pcre2_match_data_free);
    // Invalid UTF-16 (a lone surrogate) is no match rather than an error.
    const int count = pcre2_match(compiled, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), 0, 0,
                                  data.get(), nullptr);
    if (count <= 0)
        return false;
    uint32_t captures = 0;
    pcre2_pattern_info(compiled, PCRE2_INFO_CAPTURECOUNT, &captures);
    const PCRE2_SIZE* vector = pcre2_get_ovector_pointer(data.get());
    groups.resize(captures + 1);
    for (uint32_t i = 0; i <= captures; ++i) {
        const PCRE2_SIZE start = vector[2 * i], end = vector[2 * i + 1];
        if (start != PCRE2_UNSET && i < static_cast<uint32_t>(count))
            groups[i].assign(text.substr(start, end - start));
    }
    return true;
}

}  // namespace regex::pcre
