// Our engine string: immutable text kept as UTF-16 and as its Windows-1252 form.
#pragma once

#include "vexa/CInterface_Impl.h"
#include "vexa/IString.h"

#include <string>
#include <string_view>

namespace vexa {

class CEngineString final : public CInterface_Impl<IString, iid::String> {
public:
    // Each answers a new string with one reference.
    static CEngineString* fromUtf16(std::u16string_view text);
    static CEngineString* fromWindows1252(std::string_view text);
    static CEngineString* fromUtf8(std::string_view text);

    const char* text8() override { return m_text8.c_str(); }
    const char16_t* text16() override { return m_text16.c_str(); }
    std::int32_t length() override { return static_cast<std::int32_t>(m_text16.size()); }

private:
    explicit CEngineString(std::u16string text);

    std::u16string m_text16;
    std::string m_text8;
};

}  // namespace vexa
