// An engine string made from 8-bit text of a code page: keeps that text as given and its UTF-16 form.
#pragma once

#include "vexa/CInterface_Impl.h"
#include "vexa/IString.h"

#include <cstdint>

namespace vexa {

// Code pages this platform converts: 65001 is UTF-8; every other value, 0 (the ANSI code page)
// included, is the fixed Windows-1252 table.
inline constexpr std::int32_t kCodePageAnsi = 0;
inline constexpr std::int32_t kCodePageUtf8 = 65001;

class CString_Impl final : public CThreadSafeInterface_Impl<IString, iid::String> {
public:
    // `length` -1: the text runs to its zero. Text that is not valid in the code page is read as
    // Windows-1252. One reference for the caller; null when memory runs out.
    static CString_Impl* create(const char* text, std::int32_t codePage = kCodePageAnsi, std::int32_t length = -1);

    std::int32_t length() override { return m_wideLength; }
    const char* text8() override { return m_text8; }
    const char16_t* text16() override { return m_text16; }

    // Bytes held by all live strings of this kind in the process.
    static std::int64_t liveBytes();

private:
    CString_Impl() = default;
    ~CString_Impl() override;

    char* m_text8 = nullptr;
    char16_t* m_text16 = nullptr;
    std::int32_t m_length8 = 0;
    std::int32_t m_wideLength = 0;
};

}  // namespace vexa
