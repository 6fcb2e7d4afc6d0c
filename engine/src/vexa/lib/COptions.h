// Write options and the filters that say which values they may take.
#pragma once

#include "vexa/CInterface_Impl.h"
#include "vexa/CPtr.h"
#include "vexa/IOptions.h"

#include <map>
#include <mutex>
#include <vector>

namespace vexa::lib {

class COptions final : public CThreadSafeInterface_Impl<IOptions, iid::Options> {
public:
    static COptions* create() { return new COptions; }

    bool getValue(std::int32_t id, std::int32_t* out) override;
    bool setValue(std::int32_t id, std::int32_t value) override;
    void clearValue(std::int32_t id) override;
    // The value, or `fallback` when the option holds none.
    std::int32_t valueOr(std::int32_t id, std::int32_t fallback);

private:
    COptions() = default;
    ~COptions() override = default;

    std::mutex m_lock;
    std::map<std::int32_t, std::int32_t> m_values;
};

struct OptionRule {
    std::int32_t lowest = 0;
    std::int32_t highest = 0;
    std::int32_t defaultValue = 0;
};

// A filter of rules; options without a rule are allowed any value and have no default.
class CRuleFilter final : public CThreadSafeInterface_Impl<IOptionsFilter, iid::OptionsFilter> {
public:
    static CRuleFilter* create(std::map<std::int32_t, OptionRule> rules) { return new CRuleFilter(std::move(rules)); }

    bool isAllowed(std::int32_t id, std::int32_t value) override;
    bool getDefaultValue(std::int32_t id, std::int32_t* out) override;
    bool correctValue(std::int32_t id, std::int32_t value, std::int32_t* out) override;

private:
    explicit CRuleFilter(std::map<std::int32_t, OptionRule> rules) : m_rules(std::move(rules)) {}
    ~CRuleFilter() override = default;

    std::map<std::int32_t, OptionRule> m_rules;
};

class CBuildOptionsFilter final : public CThreadSafeInterface_Impl<IBuildOptionsFilter, iid::FilterBuilder> {
public:
    static CBuildOptionsFilter* create() { return new CBuildOptionsFilter; }

    void begin() override { m_rules.clear(); }
    void addRule(std::int32_t id, std::int32_t lowest, std::int32_t highest, std::int32_t defaultValue) override;
    void end() override {}
    IOptionsFilter* getFilter() override { return CRuleFilter::create(m_rules); }

private:
    CBuildOptionsFilter() = default;
    ~CBuildOptionsFilter() override = default;

    std::map<std::int32_t, OptionRule> m_rules;
};

class COptionsFilterChain final : public CThreadSafeInterface_Impl<IOptionsFilterChain, iid::OptionsFilterChain> {
public:
    static COptionsFilterChain* create() { return new COptionsFilterChain; }

    bool QueryInterface(InterfaceId id, void** out) override;
    bool isAllowed(std::int32_t id, std::int32_t value) override;
    bool getDefaultValue(std::int32_t id, std::int32_t* out) override;
    bool correctValue(std::int32_t id, std::int32_t value, std::int32_t* out) override;
    void addFilter(IOptionsFilter* filter) override;

private:
    COptionsFilterChain() = default;
    ~COptionsFilterChain() override = default;

    std::vector<CPtr<IOptionsFilter>> m_links;
};

// Keeps a provider's listeners and tells them about changes of its filter.
class COptionsFilterProviderAndListener final
    : public CThreadSafeInterface_Impl<IOptionsFilterProviderAndListener, iid::OptionsFilterProviderAndListener> {
public:
    static COptionsFilterProviderAndListener* create() { return new COptionsFilterProviderAndListener; }

    void setProvider(IInterface* provider) override { m_provider = provider; }
    bool addListener(IOptionsFilterProviderListener* listener) override;
    void notifyListeners() override;
    bool removeListener(IOptionsFilterProviderListener* listener) override;

private:
    COptionsFilterProviderAndListener() = default;
    ~COptionsFilterProviderAndListener() override;

    IInterface* m_provider = nullptr;  // not owned: the provider owns this keeper
    std::vector<CPtr<IOptionsFilterProviderListener>> m_listeners;
};

// The rules of the engine's own writer for a medium of a disc type (-1: no medium).
std::map<std::int32_t, OptionRule> writerRules(std::int32_t discType);

}  // namespace vexa::lib
