// The receiver of a CD-information lookup's diagnostic values, messages and errors.
#pragma once

#include "zimra/CException.h"
#include "zimra/IBase.h"

namespace cdinfo {

class IDiscInfoHandler : public virtual zimra::IBase {
public:
    virtual void reportValue(const zimra::String& name, const zimra::String& value) = 0;
    virtual void reportMessage(const zimra::String& text) = 0;
    virtual void reportError(const zimra::CException& error, bool flag, const zimra::String& text) = 0;
};

}  // namespace cdinfo
