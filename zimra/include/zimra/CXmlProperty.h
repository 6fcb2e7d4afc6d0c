// One attribute of an element of the framework's XML tree: a name and a text value read in typed forms.
#pragma once

#include <cstdint>

#include "zimra/CObject.h"
#include "zimra/P.h"
#include "zimra/String.h"

class TiXmlAttribute;

namespace zimra {

// The value is kept as text and converted on each typed read or write; typed reads never throw.
class CXmlProperty : public CObject {
public:
    CXmlProperty(const String& name, const String& value);
    // Name and value converted from UTF-8.
    explicit CXmlProperty(const TiXmlAttribute& attribute);

    virtual String getName();
    virtual String getValue();
    // The value; the default is never used.
    virtual String getString(const String& defaultValue);
    // Decimal integers; the whole text must be the number, else the default.
    virtual int32_t getInt(int32_t defaultValue);
    virtual int64_t getInt64(int64_t defaultValue);
    virtual double getDouble(double defaultValue);
    // A decimal integer is true when above 0; otherwise "true" or "false" in any case, else the default.
    virtual bool getBool(bool defaultValue);
    virtual void setValue(const String& value);
    virtual void setString(const String& value);
    virtual void setInt(int32_t value);
    // Six decimals, "%f".
    virtual void setDouble(double value);
    // "1" or "0".
    virtual void setBool(bool value);
    virtual P<CXmlProperty> clone();

private:
    String name;
    String value;
};

}  // namespace zimra
