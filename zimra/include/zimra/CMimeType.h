// A media type of the form type "/" subtype, made from its text or from a file extension.
#pragma once

#include "zimra/CObject.h"
#include "zimra/String.h"

namespace zimra {

// Immutable once built. Parameters are not parsed: everything after the "/" is the subtype, so
// 'text/html; charset=utf-8' has the subtype 'html; charset=utf-8'. Case is kept as given.
class CMimeType : public CObject {
public:
    // Empty type and subtype.
    CMimeType();
    CMimeType(const CMimeType& other);
    // Taken as they are, without a check.
    CMimeType(const String& type, const String& subtype);
    // 'audio/mpeg', or an extension with its dot ('.mp3') looked up in CMimeTypeTable. Throws CException
    // "Incomplete Mimetype: " followed by the text (after a lookup, the looked-up text) when it does not
    // split into exactly two parts at "/"; a trailing "/" adds no part.
    explicit CMimeType(const String& text);
    ~CMimeType() override;

    CMimeType& operator=(const CMimeType&) = delete;

    // Type and subtype both without characters.
    bool isEmpty() const;
    // type + "/" + subtype.
    String toString() const override;

private:
    String type;
    String subtype;
};

}  // namespace zimra
