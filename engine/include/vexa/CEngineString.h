// Our engine string: immutable text kept as UTF-16 and as its Windows-1252 form, in one allocation.
#pragma once

#include "vexa/CInterface_Impl.h"
#include "vexa/IString.h"

#include <string_view>

namespace vexa {

class CEngineString final : public CInterface_Impl<IString, iid::String> {
public:
    // Each answers a new string with one reference.
    static CEngineString* fromUtf16(std::u16string_view text);
    static CEngineString* fromWindows1252(std::string_view text);
    static CEngineString* fromUtf8(std::string_view text);

    const char* text8() override;
    const char16_t* text16() override;
    std::int32_t length() override { return m_length; }

    // Both texts follow the object in its own allocation: an image holds one name per node.
    static void operator delete(void* memory) { ::operator delete(memory); }

private:
    explicit CEngineString(std::u16string_view text);
    ~CEngineString() override = default;
    char16_t* wideText();
    char* narrowText();

    std::int32_t m_length;
};

}  // namespace vexa
