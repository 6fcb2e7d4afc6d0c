// UTF-16 texts whose units are kept by the text object in its own way instead of in a copy of them.
#pragma once

#include <cstdint>
#include <string>
#include <typeinfo>

#include "zimra/CWCharString.h"
#include "zimra/StringConversion.h"
#include "zimra/TypeName.h"

namespace zimra {

// Answers in every respect as the copied UTF-16 text it stands for, its own description included. The units
// must stay in place, zero-terminated, as long as the object lives.
class CKeptWideText : public CWCharString {
public:
    String toString() const override {
        const std::string description = getTypeName(typeid(CWCharString)) + " object";
        return fromUTF8(description.data(), static_cast<int32_t>(description.size()));
    }

protected:
    // length: the characters of the text, or -1 to count them.
    CKeptWideText(const char16_t* units, int32_t bytes, int32_t length = -1)
        : CWCharString(units, bytes, length, CString::kReference) {
        // Zero-terminated, as a copied text's units are.
        terminated = true;
    }
};

}  // namespace zimra
