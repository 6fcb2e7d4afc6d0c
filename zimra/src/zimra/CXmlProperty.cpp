// One attribute of an element of the framework's XML tree.
#include "zimra/CXmlProperty.h"

#include <tinyxml.h>

#include "ValueText.h"
#include "zimra/Create.h"
#include "zimra/FloatText.h"
#include "zimra/StringConversion.h"

namespace zimra {

namespace {

constexpr int32_t kNotANumber = INT32_MIN;

}  // namespace

CXmlProperty::CXmlProperty(const String& name, const String& value) : name(name), value(value) {}

CXmlProperty::CXmlProperty(const TiXmlAttribute& attribute)
    : name(valuetext::fromUtf8(attribute.Name())), value(valuetext::fromUtf8(attribute.Value())) {}

String CXmlProperty::getName() { return name; }

String CXmlProperty::getValue() { return getString(String()); }

String CXmlProperty::getString(const String&) { return value; }

int32_t CXmlProperty::getInt(int32_t defaultValue) { return String::parseInt(value, defaultValue, 10); }

int64_t CXmlProperty::getInt64(int64_t defaultValue) { return String::parseInt64(value, defaultValue, 10); }

double CXmlProperty::getDouble(double defaultValue) { return parseDouble(value, defaultValue); }

bool CXmlProperty::getBool(bool defaultValue) {
    // Two tries with different defaults tell a parsed number from a failure, whatever the number is.
    const int64_t first = String::parseInt64(value, kNotANumber, 10);
    const int64_t second = String::parseInt64(value, kNotANumber + 1, 10);
    if (first == second)
        return first > 0;
    if (value->equalsNoCase("true", 0, -1))
        return true;
    if (value->equalsNoCase("false", 0, -1))
        return false;
    return defaultValue;
}

void CXmlProperty::setValue(const String& text) { setString(text); }

void CXmlProperty::setString(const String& text) { value = text; }

void CXmlProperty::setInt(int32_t number) { value = String::fromInt(number); }

void CXmlProperty::setDouble(double number) {
    char text[400];
    formatInCLocale(text, sizeof text, "%f", number);
    value = valuetext::fromUtf8(text);
}

void CXmlProperty::setBool(bool flag) { value = String(flag ? "1" : "0"); }

P<CXmlProperty> CXmlProperty::clone() { return create<CXmlProperty>(name, value); }

}  // namespace zimra
