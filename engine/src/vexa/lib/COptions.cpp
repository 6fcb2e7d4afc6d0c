// Write options and their filters.
#include "COptions.h"

#include "DiscCapacities.h"
#include "vexa/DiscTypes.h"

#include <algorithm>

namespace vexa::lib {

bool COptions::getValue(std::int32_t id, std::int32_t* out) {
    std::lock_guard guard(m_lock);
    const auto found = m_values.find(id);
    if (found == m_values.end())
        return false;
    if (out)
        *out = found->second;
    return true;
}

bool COptions::setValue(std::int32_t id, std::int32_t value) {
    std::lock_guard guard(m_lock);
    m_values[id] = value;
    return true;
}

void COptions::clearValue(std::int32_t id) {
    std::lock_guard guard(m_lock);
    m_values.erase(id);
}

std::int32_t COptions::valueOr(std::int32_t id, std::int32_t fallback) {
    std::int32_t value = fallback;
    getValue(id, &value);
    return value;
}

bool CRuleFilter::isAllowed(std::int32_t id, std::int32_t value) {
    const auto found = m_rules.find(id);
    return found == m_rules.end() || (value >= found->second.lowest && value <= found->second.highest);
}

bool CRuleFilter::getDefaultValue(std::int32_t id, std::int32_t* out) {
    const auto found = m_rules.find(id);
    if (found == m_rules.end())
        return false;
    if (out)
        *out = found->second.defaultValue;
    return true;
}

bool CRuleFilter::correctValue(std::int32_t id, std::int32_t value, std::int32_t* out) {
    const auto found = m_rules.find(id);
    if (found == m_rules.end() || isAllowed(id, value))
        return false;
    if (out)
        *out = std::clamp(value, found->second.lowest, found->second.highest);
    return true;
}

void CBuildOptionsFilter::addRule(std::int32_t id, std::int32_t lowest, std::int32_t highest, std::int32_t defaultValue) {
    if (lowest > highest)
        std::swap(lowest, highest);
    m_rules[id] = OptionRule{lowest, highest, std::clamp(defaultValue, lowest, highest)};
}

bool COptionsFilterChain::QueryInterface(InterfaceId id, void** out) {
    if (id == iid::OptionsFilter) {
        AddRef();
        *out = static_cast<IOptionsFilter*>(this);
        return true;
    }
    return CThreadSafeInterface_Impl::QueryInterface(id, out);
}

bool COptionsFilterChain::isAllowed(std::int32_t id, std::int32_t value) {
    return std::all_of(m_links.begin(), m_links.end(), [&](const CPtr<IOptionsFilter>& link) { return link->isAllowed(id, value); });
}

bool COptionsFilterChain::getDefaultValue(std::int32_t id, std::int32_t* out) {
    for (auto& link : m_links)
        if (link->getDefaultValue(id, out))
            return true;
    return false;
}

bool COptionsFilterChain::correctValue(std::int32_t id, std::int32_t value, std::int32_t* out) {
    bool changed = false;
    for (auto& link : m_links) {
        std::int32_t corrected = value;
        if (link->correctValue(id, value, &corrected)) {
            value = corrected;
            changed = true;
        }
    }
    if (changed && out)
        *out = value;
    return changed;
}

void COptionsFilterChain::addFilter(IOptionsFilter* filter) {
    if (filter)
        m_links.push_back(CPtr<IOptionsFilter>::retain(filter));
}

COptionsFilterProviderAndListener::~COptionsFilterProviderAndListener() {
    for (auto& listener : m_listeners)
        listener->onSourceGone(m_provider);
}

bool COptionsFilterProviderAndListener::addListener(IOptionsFilterProviderListener* listener) {
    if (!listener)
        return false;
    for (auto& known : m_listeners)
        if (known.get() == listener)
            return false;
    m_listeners.push_back(CPtr<IOptionsFilterProviderListener>::retain(listener));
    listener->onListenerAdded(m_provider);
    return true;
}

void COptionsFilterProviderAndListener::notifyListeners() {
    // A listener may remove itself while it is told.
    const auto listeners = m_listeners;
    for (auto& listener : listeners)
        listener->onFilterChanged(m_provider);
}

bool COptionsFilterProviderAndListener::removeListener(IOptionsFilterProviderListener* listener) {
    const auto found = std::find_if(m_listeners.begin(), m_listeners.end(),
                                    [listener](const CPtr<IOptionsFilterProviderListener>& l) { return l.get() == listener; });
    if (found == m_listeners.end())
        return false;
    m_listeners.erase(found);
    return true;
}

std::map<std::int32_t, OptionRule> writerRules(std::int32_t discType) {
    std::map<std::int32_t, OptionRule> rules;
    rules[optionid::Simulate] = {0, 1, 0};
    rules[optionid::Cache] = {0, 1, 0};
    rules[optionid::Verify] = {0, 1, 1};
    // Media written at random have no closed state and no track-at-once mode worth choosing.
    if (discType >= 0 && !canDiscTypeBeFinalized(discType))
        rules[optionid::WriteMode] = {0, 0, 0};
    else
        rules[optionid::WriteMode] = {0, 3, 0};
    std::int32_t fastest = 0;
    for (double speed : writeSpeedsKBs(discType))
        fastest = std::max(fastest, static_cast<std::int32_t>(speed));
    rules[optionid::WriteSpeedKBs] = {0, fastest, 0};
    rules[optionid::Format] = {0, IsRewritableDiscType(discType) ? 1 : 0, 0};
    return rules;
}

}  // namespace vexa::lib
