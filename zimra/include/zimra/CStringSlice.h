// A string that views a character range of another string's bytes and keeps that string alive.
#pragma once

#include "zimra/CString.h"

namespace zimra {

// Shares the bytes of its source and never copies them. It keeps its immediate source alive and
// nothing else: a slice of a slice holds the intermediate slice, which holds its own source.
class CStringSlice : public CString {
public:
    CStringSlice(const uint8_t* data, int32_t byteLength, int32_t length,
                 const ICharEncoding* encoding, const IString* source);
    ~CStringSlice() override;

private:
    P<IString> base;
};

}  // namespace zimra
