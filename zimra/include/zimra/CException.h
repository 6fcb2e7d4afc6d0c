// The root of the framework's exceptions: a short description of the kind of failure and a message.
#pragma once

#include <concepts>
#include <exception>
#include <string>
#include <string_view>

#include "zimra/CObject.h"
#include "zimra/P.h"
#include "zimra/String.h"

namespace zimra {

// Thrown by value and caught by reference (to CException or std::exception). As a CObject an exception can
// also be cloned onto the heap and kept in a strong pointer after the handler has left. The texts are
// final once the constructor returns; toString is the default object text, not the message.
class CException : public std::exception, public CObject {
public:
    CException(const String& message, const String& description);
    // Message and description as UTF-8 text from the standard library.
    template <class Text>
        requires std::same_as<Text, std::string>
    CException(const Text& message, std::string_view description)
        : CException(message, description, Utf8Texts{}) {}

    CException(const CException& other) = default;
    CException& operator=(const CException&) = delete;
    ~CException() override;

    // The message as UTF-8. Never throws. Text that is not already UTF-8 is converted into a buffer of the
    // calling thread, so the pointer stays valid until the next such call on the same thread.
    const char* what() const noexcept override;

    String getDescription() const { return description; }
    String getMessage() const { return message; }

    // A plain CException with this one's texts, whatever the class of this one.
    P<CException> clone() const;

protected:
    void setDescription(const String& text) { description = text; }
    void setMessage(const String& text) { message = text; }

private:
    struct Utf8Texts {};
    CException(std::string_view message, std::string_view description, Utf8Texts);

    String description;
    String message;
};

// Lets handlers and tests compare an exception's texts with a narrow literal (code-page text, like a
// String made from one). A template, so that a comparison that String may offer itself is preferred.
template <class Char>
    requires std::same_as<Char, char>
bool operator==(const String& text, const Char* narrow) {
    return text->compareTo(String(narrow).get()) == 0;
}

}  // namespace zimra
