// A key combination parsed from and printed as text such as "Control+A".
#pragma once

#include <cstdint>
#include <vector>

#include "zimra/CObject.h"
#include "zimra/IKeyCombination.h"
#include "zimra/String.h"

namespace zimra {

// The text names keys separated by '+'; blanks around a name are ignored, names are those of the keyboard
// manager, and a character that would be read as syntax is written as a decimal escape "&#NN;" ('+' as
// "&#43;", '&' as "&#38;").
class CKeyCombination : public CObject, public virtual IKeyCombination {
public:
    // Throws CParseError for an empty key name, a bad escape or a name the keyboard manager does not know.
    explicit CKeyCombination(const String& text);

    int32_t getKeyCount() override { return static_cast<int32_t>(keys.size()); }
    int32_t getKey(int32_t index) override { return keys[static_cast<size_t>(index)]; }

    // The text that parses back to the same keys.
    String toString() const override;

private:
    std::vector<int32_t> keys;
};

}  // namespace zimra
