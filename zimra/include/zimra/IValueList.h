// The framework's property bag: named values of any framework object, read with number conversion.
#pragma once

#include <cstdint>

#include "zimra/IBase.h"
#include "zimra/IConstEnum.h"
#include "zimra/IURI.h"
#include "zimra/P.h"
#include "zimra/String.h"

namespace zimra {

class CArray;
class IArray;

// Names are compared exactly or ignoring case, as the list was made. Getters never throw for a missing or
// mistyped value: they give the default. The set operations answer true when the name was new.
class IValueList : public virtual IBase {
public:
    virtual bool isCaseSensitive() const = 0;
    virtual bool has(const String& name) const = 0;
    // The stored object, or null.
    virtual P<IBase> get(const String& name) const = 0;
    virtual bool getBool(const String& name, bool defaultValue) const = 0;
    virtual int32_t getInt(const String& name, int32_t defaultValue) const = 0;
    virtual int64_t getInt64(const String& name, int64_t defaultValue) const = 0;
    virtual float getFloat(const String& name, float defaultValue) const = 0;
    virtual double getDouble(const String& name, double defaultValue) const = 0;
    // A stored string, also an empty one; the default for anything else and for the null string.
    virtual String getString(const String& name, const String& defaultValue) const = 0;
    virtual P<IURI> getURI(const String& name, const P<IURI>& defaultValue) const = 0;
    virtual P<IValueList> getValueList(const String& name, const P<IValueList>& defaultValue) const = 0;
    // Always a new array: the stored array's elements (null or value lists), or nothing. CCastError when the
    // stored array holds anything else.
    virtual P<CArray> getValueListArray(const String& name) const = 0;

    virtual bool set(const String& name, const P<IBase>& value) = 0;
    virtual bool setInt(const String& name, int32_t value) = 0;
    virtual bool setInt64(const String& name, int64_t value) = 0;
    virtual bool setBool(const String& name, bool value) = 0;
    virtual bool setDouble(const String& name, double value) = 0;
    virtual bool setFloat(const String& name, float value) = 0;
    // The string's own object is stored, so getString gives it back.
    virtual bool setString(const String& name, const String& value) = 0;
    virtual bool setObject(const String& name, const P<IBase>& value) = 0;
    // Stores a new array with the given one's value lists, and null in place of anything else.
    virtual bool setValueListArray(const String& name, const IArray* values) = 0;

    virtual bool remove(const String& name) = 0;
    virtual void clear() = 0;
    // The names as string objects, spelled as they were first stored, in the list's hash order.
    virtual P<IConstEnum> getNameEnum() const = 0;
    // A new list with the same flag and names; the value objects are shared.
    virtual P<IValueList> clone() const = 0;
    // Replaces the content with the other list's flag and entries (values shared).
    virtual IValueList& assign(const IValueList& other) = 0;

    // The null string when there is no usable string.
    String getString(const String& name) const { return getString(name, String()); }
};

}  // namespace zimra
