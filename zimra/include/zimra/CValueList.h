// The hash-table value list: the framework's property bag.
#pragma once

#include <cstdint>
#include <memory>

#include "zimra/CObject.h"
#include "zimra/IURI.h"
#include "zimra/IValueList.h"
#include "zimra/TSimpleHashTable.h"

namespace zimra {

// Entries are kept by normalised name (the name itself, or its lower-case form when case is ignored); each
// entry remembers the name as the store that created it spelled it. Names enumerate in hash order: by
// bucket, newest first within a bucket. No lock.
class CValueList : public CObject, public virtual IValueList {
public:
    struct Entry {
        String name;
        P<IBase> value;
    };
    using Table = TSimpleHashTable<String, Entry>;

    // Walks the names of one list. It keeps the list alive; a change of the list after the last reset
    // makes its next step fail with CInvalidObjectStateError instead of reading a stale table.
    class CNameEnum : public CObject, public virtual IConstEnum {
    public:
        explicit CNameEnum(const CValueList& list);

        bool hasMoreElements() override;
        // No count is known without walking.
        int32_t getCount() override { return -1; }
        // The next name as a string object; CEndOfEnumError past the last.
        PC<IBase> nextConst() override;
        void reset() override;

    private:
        void advance();
        void checkUnchanged() const;

        PC<CValueList> list;
        const Table* table = nullptr;
        Table::Node* const* buckets = nullptr;
        int32_t bucketCount = 0;
        int32_t bucketIndex = -1;
        const Table::Node* node = nullptr;
        bool more = false;
        uint64_t stamp = 0;
    };

    explicit CValueList(bool caseSensitive);
    // Does what assign does.
    explicit CValueList(const IValueList& other);
    CValueList(const CValueList& other);
    CValueList& operator=(const CValueList&) = delete;
    ~CValueList() override;

    bool isCaseSensitive() const override { return caseSensitive; }
    bool has(const String& name) const override;
    P<IBase> get(const String& name) const override;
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
    P<IConstEnum> getNameEnum() const override;
    P<IValueList> clone() const override;
    IValueList& assign(const IValueList& other) override;

    // The table's sizes, for callers that watch its growth.
    int32_t getCount() const { return table->getCount(); }
    int32_t getBucketCount() const { return table->getBucketCount(); }

private:
    String normalise(const String& name) const;
    const Entry* find(const String& name) const;

    bool caseSensitive;
    std::unique_ptr<Table> table;
    // Counts changes of the set of entries, so that name enumerators notice them.
    uint64_t stamp = 0;
};

}  // namespace zimra
