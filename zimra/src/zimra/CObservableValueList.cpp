// The value list that reports changes to its listeners.
#include "zimra/CObservableValueList.h"

#include "zimra/CArray.h"
#include "zimra/Create.h"

namespace zimra {

CObservableValueList::CObservableValueList(bool caseSensitive) : list(caseSensitive) {}

CObservableValueList::CObservableValueList(const IValueList& other) : list(other) {}

CObservableValueList::CObservableValueList(const CObservableValueList& other)
    : CObject(), list(static_cast<const IValueList&>(other)) {}

CObservableValueList::~CObservableValueList() = default;

bool CObservableValueList::getBool(const String& name, bool defaultValue) const {
    return list.getBool(name, defaultValue);
}

int32_t CObservableValueList::getInt(const String& name, int32_t defaultValue) const {
    return list.getInt(name, defaultValue);
}

int64_t CObservableValueList::getInt64(const String& name, int64_t defaultValue) const {
    return list.getInt64(name, defaultValue);
}

float CObservableValueList::getFloat(const String& name, float defaultValue) const {
    return list.getFloat(name, defaultValue);
}

double CObservableValueList::getDouble(const String& name, double defaultValue) const {
    return list.getDouble(name, defaultValue);
}

String CObservableValueList::getString(const String& name, const String& defaultValue) const {
    return list.getString(name, defaultValue);
}

P<IURI> CObservableValueList::getURI(const String& name, const P<IURI>& defaultValue) const {
    return list.getURI(name, defaultValue);
}

P<IValueList> CObservableValueList::getValueList(const String& name,
                                                 const P<IValueList>& defaultValue) const {
    return list.getValueList(name, defaultValue);
}

P<CArray> CObservableValueList::getValueListArray(const String& name) const {
    return list.getValueListArray(name);
}

// Walks from the newest registration to the oldest and looks at the list again for every index, so that
// listeners removed during the walk are neither called nor make it skip another one.
template <class Call>
void CObservableValueList::notify(Call call) {
    const size_t count = listeners.size();
    for (size_t i = count; i-- > 0;) {
        if (i >= listeners.size())
            continue;
        const P<IValueListListener> listener(listeners[i].get());
        if (listener)
            call(*listener);
    }
}

bool CObservableValueList::set(const String& name, const P<IBase>& value) {
    const bool added = list.set(name, value);
    notify([&](IValueListListener& listener) {
        if (added)
            listener.valueAdded(this, name);
        else
            listener.valueChanged(this, name);
    });
    return added;
}

bool CObservableValueList::setInt(const String& name, int32_t value) { return list.setInt(name, value); }

bool CObservableValueList::setInt64(const String& name, int64_t value) { return list.setInt64(name, value); }

bool CObservableValueList::setBool(const String& name, bool value) { return list.setBool(name, value); }

bool CObservableValueList::setDouble(const String& name, double value) { return list.setDouble(name, value); }

bool CObservableValueList::setFloat(const String& name, float value) { return list.setFloat(name, value); }

bool CObservableValueList::setString(const String& name, const String& value) {
    return list.setString(name, value);
}

bool CObservableValueList::setObject(const String& name, const P<IBase>& value) {
    return list.setObject(name, value);
}

bool CObservableValueList::setValueListArray(const String& name, const IArray* values) {
    return list.setValueListArray(name, values);
}

bool CObservableValueList::remove(const String& name) {
    if (!list.remove(name))
        return false;
    notify([&](IValueListListener& listener) { listener.valueRemoved(this, name); });
    return true;
}

void CObservableValueList::clear() {
    list.clear();
    notify([&](IValueListListener& listener) { listener.cleared(this); });
}

P<IValueList> CObservableValueList::clone() const {
    return create<CObservableValueList>(static_cast<const IValueList&>(*this));
}

IValueList& CObservableValueList::assign(const IValueList& other) {
    list.assign(other);
    return *this;
}

IObservableValueList& CObservableValueList::assign(const IObservableValueList& other) {
    list.assign(static_cast<const IValueList&>(other));
    return *this;
}

void CObservableValueList::addListener(IValueListListener* listener) {
    listeners.emplace_back(listener, true);
}

void CObservableValueList::addFrailListener(IValueListListener* listener) {
    listeners.emplace_back(listener, false);
}

bool CObservableValueList::removeListener(const IValueListListener* listener) {
    for (auto it = listeners.begin(); it != listeners.end(); ++it) {
        if (it->get() == listener) {
            // Taken out of the list before an owned listener is released, in case its destructor
            // comes back to this list.
            PFrail<IValueListListener> removed = *it;
            listeners.erase(it);
            return true;
        }
    }
    return false;
}

}  // namespace zimra
