// Driver contexts: binding a record, splitting the driver properties per medium, finding a strategy's medium.
#include "scsi/drivers/DriverContext.h"

#include "scsi/devices/ScsiCDRom.h"
#include "scsi/devices/ScsiDevice.h"
#include "vexa/CProperties_Impl.h"
#include "vexa/DiscTypes.h"

#include <cstring>
#include <string>
#include <strings.h>

namespace scsi {

DriverContext::DriverContext() {
    for (int m = 0; m < kMediumCount; ++m) {
        strategies[static_cast<std::size_t>(m)].owner = this;
        strategies[static_cast<std::size_t>(m)].context = this;
        strategyObjects[static_cast<std::size_t>(m)] = &strategies[static_cast<std::size_t>(m)];
    }
}

DriverContext::~DriverContext() = default;

void BindRecord(DriverContext* context, const DriverRecord* record) {
    context->record = record;
    for (int m = 0; m < kMediumCount; ++m)
        if (MediumStrategy* strategy = context->strategyObjects[static_cast<std::size_t>(m)])
            strategy->table = record ? record->strategies[m] : nullptr;
}

namespace drivercontext_cpp {

bool BeginsWith(const std::string& key, const char* name) {
    std::size_t length = std::strlen(name);
    return key.size() >= length && strncasecmp(key.c_str(), name, length) == 0;
}

// The medium whose name is the longest prefix of the key, or -1.
int OwnerOf(const std::string& key) {
    int owner = -1;
    std::size_t longest = 0;
    for (int m = 0; m < kMediumCount; ++m) {
        const char* name = vexa::DiscTypeText(m);
        std::size_t length = std::strlen(name);
        if (length > longest && BeginsWith(key, name)) {
            owner = m;
            longest = length;
        }
    }
    return owner;
}

void CopyEntry(vexa::IProperties* to, const char* key, std::int32_t type, std::uintptr_t value) {
    if (type == vexa::proptype::Float) {
        float f;
        auto word = static_cast<std::uint32_t>(value);
        std::memcpy(&f, &word, sizeof f);
        to->setFloat(key, f);
        return;
    }
    to->set(key, value, type);
}

void CopyMissing(vexa::IProperties* from, vexa::IProperties* to) {
    for (std::int32_t i = 0; i < from->count(); ++i) {
        auto name = vexa::CPtr<vexa::IString>::adopt(from->nameAt(i));
        if (!name || to->contains(name->text8()))
            continue;
        CopyEntry(to, name->text8(), from->typeAt(i), from->valueAt(i));
    }
}

}  // namespace drivercontext_cpp

void SplitProperties(DriverContext* context, vexa::IProperties* properties) {
    using namespace drivercontext_cpp;
    context->properties = vexa::CPtr<vexa::IProperties>::retain(properties);
    for (int m = 0; m < kMediumCount; ++m) {
        MediumStrategy* strategy = context->strategyObjects[static_cast<std::size_t>(m)];
        strategy->owner = context;
        strategy->context = context;
        if (context->record)
            strategy->table = context->record->strategies[m];
        strategy->properties = vexa::CPtr<vexa::IProperties>::adopt(vexa::NewProperties());
        if (!properties || !strategy->properties)
            continue;
        const char* name = vexa::DiscTypeText(m);
        std::size_t length = std::strlen(name);
        for (std::int32_t i = 0; i < properties->count(); ++i) {
            auto key = vexa::CPtr<vexa::IString>::adopt(properties->nameAt(i));
            if (!key)
                continue;
            std::string text = key->text8();
            if (OwnerOf(text) != m)
                continue;
            std::string rest = text.substr(length);
            if (!strategy->properties->contains(rest.c_str()))
                CopyEntry(strategy->properties.get(), rest.c_str(), properties->typeAt(i), properties->valueAt(i));
        }
    }
    if (!properties)
        return;
    for (int m = 0; m <= 2; ++m) {
        vexa::IProperties* own = context->strategyObjects[static_cast<std::size_t>(m)]->properties.get();
        if (!own)
            continue;
        for (std::int32_t i = 0; i < properties->count(); ++i) {
            auto key = vexa::CPtr<vexa::IString>::adopt(properties->nameAt(i));
            if (!key || OwnerOf(key->text8()) == m || own->contains(key->text8()))
                continue;
            CopyEntry(own, key->text8(), properties->typeAt(i), properties->valueAt(i));
        }
    }
    auto set = [&](int m) { return context->strategyObjects[static_cast<std::size_t>(m)]->properties.get(); };
    for (int m = 4; m <= 12; ++m)
        if (set(m) && set(3))
            CopyMissing(set(3), set(m));
    if (set(7) && set(10))
        CopyMissing(set(7), set(10));
    if (set(6) && set(9))
        CopyMissing(set(6), set(9));
}

std::int32_t MediumIndexOfStrategy(const MediumStrategy* strategy) {
    if (!strategy || !strategy->owner)
        return 0;
    for (int m = 0; m < kMediumCount; ++m)
        if (strategy->owner->strategyObjects[static_cast<std::size_t>(m)] == strategy)
            return m;
    return 0;
}

}  // namespace scsi
