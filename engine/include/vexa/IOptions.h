// Write options (interface id 86) and their filters (rules per option: allowed values and defaults).
#pragma once

#include "vexa/IInterface.h"

namespace vexa {

// Option ids.
namespace optionid {
inline constexpr std::int32_t Simulate = 1;
inline constexpr std::int32_t Cache = 2;
inline constexpr std::int32_t Verify = 4;
// Bit 0 track at once (clear: disc at once), bit 1 finalise.
inline constexpr std::int32_t WriteMode = 5;
inline constexpr std::int32_t Reserved9 = 9;
// KB/s; 0 the highest speed.
inline constexpr std::int32_t WriteSpeedKBs = 14;
inline constexpr std::int32_t Format = 17;
}  // namespace optionid

struct IOptions : virtual IInterface {
    // False when the option holds no value.
    virtual bool getValue(std::int32_t id, std::int32_t* out) = 0;
    virtual bool setValue(std::int32_t id, std::int32_t value) = 0;
    virtual void clearValue(std::int32_t id) = 0;

protected:
    virtual ~IOptions() = default;
};

// Which values an option may take (interface id 1030, ours).
struct IOptionsFilter : virtual IInterface {
    virtual bool isAllowed(std::int32_t id, std::int32_t value) = 0;
    virtual bool getDefaultValue(std::int32_t id, std::int32_t* out) = 0;
    // True when `value` was replaced by an allowed one.
    virtual bool correctValue(std::int32_t id, std::int32_t value, std::int32_t* out) = 0;

protected:
    virtual ~IOptionsFilter() = default;
};

// Makes a filter of rules (interface id 147).
struct IBuildOptionsFilter : virtual IInterface {
    virtual void begin() = 0;
    // The option may take lowest..highest and starts at `defaultValue`.
    virtual void addRule(std::int32_t id, std::int32_t lowest, std::int32_t highest, std::int32_t defaultValue) = 0;
    virtual void end() = 0;
    virtual IOptionsFilter* getFilter() = 0;

protected:
    virtual ~IBuildOptionsFilter() = default;
};

// Filters one after the other (interface id 101): a value is allowed when every link allows it; the
// default comes from the link added first that has one.
struct IOptionsFilterChain : virtual IOptionsFilter {
    virtual void addFilter(IOptionsFilter* filter) = 0;

protected:
    virtual ~IOptionsFilterChain() = default;
};

// Hears about changes of a provider's filter (id 155).
struct IOptionsFilterProviderListener : virtual IInterface {
    virtual void onListenerAdded(IInterface* source) = 0;
    virtual void onSourceGone(IInterface* source) = 0;
    virtual void onFilterChanged(IInterface* provider) = 0;

protected:
    virtual ~IOptionsFilterProviderListener() = default;
};

// Hands out the filter of a writer (id 154).
struct IOptionsFilterProvider : virtual IInterface {
    virtual IOptionsFilter* getFilter() = 0;
    virtual bool addListener(IOptionsFilterProviderListener* listener) = 0;
    virtual void notifyListeners() = 0;
    virtual bool removeListener(IOptionsFilterProviderListener* listener) = 0;

protected:
    virtual ~IOptionsFilterProvider() = default;
};

// Keeps the listener list of a provider (id 156).
struct IOptionsFilterProviderAndListener : virtual IInterface {
    virtual void setProvider(IInterface* provider) = 0;
    virtual bool addListener(IOptionsFilterProviderListener* listener) = 0;
    virtual void notifyListeners() = 0;
    virtual bool removeListener(IOptionsFilterProviderListener* listener) = 0;

protected:
    virtual ~IOptionsFilterProviderAndListener() = default;
};

}  // namespace vexa
