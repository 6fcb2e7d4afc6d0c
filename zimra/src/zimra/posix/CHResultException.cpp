// The framework's exception for a failed COM result code, and the code-page helper.
#include "zimra/posix/CHResultException.h"

#include <cstdio>

#include "zimra/CharCodec.h"
#include "zimra/MessageText.h"
#include "zimra/posix/Win32Errors.h"

namespace zimra::posix {

CHResultException::CHResultException(uint32_t hr) : CException(String(), String("HRESULT Exception")) {
    char number[32];
    std::snprintf(number, sizeof number, "HRESULT(0x%x)", hr);
    std::string message = number;
    // Failed Win32 codes and success carry a text of the system; other results keep the number alone.
    if ((hr >> 16) == 0x8007 || hr == 0) {
        const String text = getErrorText(hr & 0xFFFFu);
        if (!text->isEmpty())
            message += " - " + detail::utf8Of(text);
    }
    setMessage(fromUTF8(message));
}

uint16_t codePageCharToWide(uint8_t c) { return static_cast<uint16_t>(ansiByteToUnit(c)); }

}  // namespace zimra::posix
