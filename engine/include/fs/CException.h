// Base of the library's own exception tree: the type says what failed, an optional fixed text why.
#pragma once

namespace fs {

// Deliberately not derived from std::exception: these never leave the library.
class CException {
public:
    CException() = default;
    // `reason` must be a text that lives for the whole run (a literal).
    explicit CException(const char* reason) : m_reason(reason) {}
    CException(const CException&) = default;
    CException& operator=(const CException&) = default;
    virtual ~CException() = default;
    // For messages and logs only; empty when the thrower said nothing more.
    const char* reason() const { return m_reason ? m_reason : ""; }

private:
    const char* m_reason = nullptr;
};

}  // namespace fs
