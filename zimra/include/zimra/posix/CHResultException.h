// The framework's exception for a failed COM result code (HRESULT), which callers of COM-style interfaces
// throw; and the small Windows text helpers that have a meaning here.
#pragma once

#include <cstdint>

#include "zimra/CException.h"

namespace zimra::posix {

class CHResultException : public CException {
public:
    // Description "HRESULT Exception"; message "HRESULT(0x<hr in lower-case hexadecimal>)", followed by " - "
    // and the system's text for a failed Win32 code (0x8007xxxx) the framework knows a text for.
    explicit CHResultException(uint32_t hr);
    CHResultException(const CHResultException&) = default;
};

// One code-page byte as its UTF-16 unit (the framework's code page is a fixed Windows-1252 table).
uint16_t codePageCharToWide(uint8_t c);

// The progress shown on a window's taskbar button: this desktop offers no such service, so the value is
// only kept (and cleared when the object goes).
class CTaskbarList {
public:
    explicit CTaskbarList(void* window) : window(window) {}
    void setProgressValue(uint64_t completed, uint64_t total) {
        this->completed = completed;
        this->total = total;
    }
    uint64_t getCompleted() const { return completed; }
    uint64_t getTotal() const { return total; }
    void* getWindow() const { return window; }

private:
    void* window;
    uint64_t completed = 0;
    uint64_t total = 0;
};

}  // namespace zimra::posix
