// Messages built from a printf-style template whose arguments are pushed one at a time, each type-checked.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "zimra/CObject.h"
#include "zimra/String.h"

namespace zimra {

// Construct on the template, push each argument in template order, then ask toString. The template is
// read field by field as the pushes arrive; a pushed value that does not fit the pending field raises
// CInvalidArgError instead of printing garbage. Numbers always use a point as decimal separator. A width
// or precision above kMaxFieldLength, in the template or pushed for a star, is refused with
// CInvalidArgError: templates may come from translations, and one digit too many must not cost gigabytes.
// One formatter belongs to one thread.
class CStringFormat : public CObject {
public:
    static constexpr int32_t kMaxFieldLength = 4096;

    explicit CStringFormat(const String& formatTemplate);
    ~CStringFormat() override;

    CStringFormat(const CStringFormat&) = delete;
    CStringFormat& operator=(const CStringFormat&) = delete;

    // A star width or precision takes the value (negative counts as 0); a floating field takes it as a
    // double; a character field takes it as a code point. x, X and o print the 64 bits unsigned; otherwise
    // isSigned decides between signed and unsigned decimal, whatever the conversion letter says.
    void doInt(int64_t value, bool isSigned = true);
    void doDouble(double value);
    // A code point; an integer field or a star takes it as a number.
    void doChar(int32_t code);
    void doString(const String& text);

    // The finished text; CInvalidObjectStateError while a field still waits for its argument.
    String toString() const override;

    CStringFormat& pushInt(int64_t value) {
        doInt(value, true);
        return *this;
    }
    CStringFormat& pushUInt(uint64_t value) {
        doInt(static_cast<int64_t>(value), false);
        return *this;
    }
    CStringFormat& pushDouble(double value) {
        doDouble(value);
        return *this;
    }
    CStringFormat& pushChar(int32_t code) {
        doChar(code);
        return *this;
    }
    CStringFormat& pushString(String text) {
        doString(text);
        return *this;
    }

private:
    enum Kind : int32_t { kNone = 0, kInteger = 1, kFloating = 2, kCharacter = 3, kString = 4 };

    void goToNextFormatField();
    void appendLiteral(size_t from, size_t to);
    void formatInteger(int64_t value, bool isSigned);
    void formatCharacter(uint32_t code);
    void formatText(const std::u32string& chars);
    int32_t takeFieldLength(int64_t value, const char* method, const char* what) const;
    [[noreturn]] void fail(const char* method, const char* what) const;

    String formatTemplate;
    std::u32string templateChars;
    size_t position = 0;  // where the next scan starts; npos once no field remains
    std::string result;   // UTF-8
    int32_t kind = kNone;
    char conversion = 0;
    bool widthFromArgument = false;
    bool precisionFromArgument = false;
    int32_t width = -1;
    int32_t precision = -1;
    bool zeroFlag = false;
    bool minusFlag = false;
    bool hashFlag = false;
    bool plusFlag = false;
    bool spaceFlag = false;
    char spec[47] = {'%'};
    int32_t specLength = 1;
    std::vector<char> buffer;
};

}  // namespace zimra
