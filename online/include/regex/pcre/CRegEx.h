// Regular expressions over PCRE2, always in UTF mode with Unicode properties.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "zimra/CObject.h"

namespace regex::pcre {

// One capture group of a match; a group that took no part is empty.
class CMatch {
public:
    explicit CMatch(std::u16string text = {}) : matched(std::move(text)) {}
    const std::u16string& getText() const { return matched; }
    void assign(const std::u16string& text) { matched = text; }

private:
    std::u16string matched;
};

class CRegEx : public zimra::CObject {
public:
    static constexpr int32_t kCaseless = 1;

    CRegEx();
    ~CRegEx() override;
    CRegEx(const CRegEx&) = delete;
    CRegEx& operator=(const CRegEx&) = delete;

    // CException naming the pattern and the position of its fault when it does not compile.
    void compile(const std::string& pattern, int32_t options);
    // True on a match; groups then holds group 0 (the whole match) and one entry per capture group.
    bool match(const std::u16string& text, std::vector<CMatch>& groups) const;

private:
    void* code = nullptr;
};

}  // namespace regex::pcre
