// The value list that reports changes to its listeners: the property list of the framework's windows.
#pragma once

#include <vector>

#include "zimra/CObject.h"
#include "zimra/IURI.h"
#include "zimra/CValueList.h"
#include "zimra/IObservableValueList.h"
#include "zimra/PFrail.h"

namespace zimra {

// Listeners hear of a change after it is made, the most recently registered first. A listener may remove
// itself or others while it is being told; listeners added meanwhile hear of the next change only.
class CObservableValueList : public CObject, public virtual IObservableValueList {
public:
    explicit CObservableValueList(bool caseSensitive);
    // The other list's flag and entries (values shared), and no listeners.
    explicit CObservableValueList(const IValueList& other);
    CObservableValueList(const CObservableValueList& other);
    CObservableValueList& operator=(const CObservableValueList&) = delete;
    ~CObservableValueList() override;

    bool isCaseSensitive() const override { return list.isCaseSensitive(); }
    bool has(const String& name) const override { return list.has(name); }
    P<IBase> get(const String& name) const override { return list.get(name); }
    bool getBool(const String& name, bool defaultValue) const override;
    int32_t getInt(const String& name, int32_t defaultValue) const override;
    int64_t getInt64(const String& name, int64_t defaultValue) const override;
    float getFloat(const String& name, float defaultValue) const override;
    double getDouble(const String& name, double defaultValue) const override;
    String getString(const String& name, const String& defaultValue) const override;
    using IValueList::getString;
    P<IURI> getURI(const String& name, const P<IURI>& defaultValue) const override;
    P<IValueList> getValueList(const String& name, const P<IValueList>& defaultValue) const override;
    P<CArray> getValueListArray(const String& name) const override;

    bool set(const String& name, const P<IBase>& value) override;
    bool setInt(const String& name, int32_t value) override;
    bool setInt64(const String& name, int64_t value) override;
    bool setBool(const String& name, bool value) override;
    bool setDouble(const String& name, double value) override;
    bool setFloat(const String& name, float value) override;
    bool setString(const String& name, const String& value) override;
    bool setObject(const String& name, const P<IBase>& value) override;
    bool setValueListArray(const String& name, const IArray* values) override;

    bool remove(const String& name) override;
    void clear() override;
    P<IConstEnum> getNameEnum() const override { return list.getNameEnum(); }
    P<IValueList> clone() const override;
    IValueList& assign(const IValueList& other) override;

    void addListener(IValueListListener* listener) override;
    void addFrailListener(IValueListListener* listener) override;
    bool removeListener(const IValueListListener* listener) override;
    IObservableValueList& assign(const IObservableValueList& other) override;

private:
    template <class Call>
    void notify(Call call);

    CValueList list;
    std::vector<PFrail<IValueListListener>> listeners;
};

}  // namespace zimra
