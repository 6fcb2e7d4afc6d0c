// The text lists of a CD-information answer: labels, barcodes and catalogue numbers without repeats.
#pragma once

#include <string>
#include <vector>

#include "zimra/String.h"

namespace cdinfo {

class CAudioCDValueList {
public:
    virtual ~CAudioCDValueList() = default;
    // Stores the normalised value unless it is empty or already present; true when stored.
    virtual bool add(const zimra::String& value, bool alreadyNormalised);
    virtual bool contains(const zimra::String& value) const;
    virtual bool containsNormalised(const zimra::String& value) const;
    virtual zimra::String normaliseForStorage(const zimra::String& value) const { return value; }
    virtual zimra::String normaliseForComparison(const zimra::String& value) const { return value; }
    // Equal ignoring case.
    virtual bool equals(const zimra::String& a, const zimra::String& b) const;

    // Appends as it stands, empty or repeated (answer identifiers keep every one).
    void append(const zimra::String& value) { entries.push_back(value); }
    const std::vector<zimra::String>& values() const { return entries; }
    std::size_t size() const { return entries.size(); }

private:
    std::vector<zimra::String> entries;
};

// Digits only, without leading zeros.
class CAudioCDBarcodeList : public CAudioCDValueList {
public:
    zimra::String normaliseForStorage(const zimra::String& value) const override;
};

// Stored as given, compared by their ASCII letters and digits without leading zeros.
class CAudioCDCatalogueNumberList : public CAudioCDValueList {
public:
    zimra::String normaliseForComparison(const zimra::String& value) const override;
};

}  // namespace cdinfo
