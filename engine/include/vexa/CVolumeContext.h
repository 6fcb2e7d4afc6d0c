// Our volume context: keeps the messages and progress a volume reports, and a cancellation switch.
#pragma once

#include "vexa/CInterface_Impl.h"
#include "vexa/IVolumeContext.h"

#include <functional>
#include <map>
#include <set>
#include <string>
#include <variant>
#include <vector>

namespace vexa {

class CMessageParameters final : public CInterface_Impl<IMessageParameters, iid::MessageParameters> {
public:
    using Value = std::variant<std::int64_t, std::string>;
    static CMessageParameters* create() { return new CMessageParameters; }

    void set(const char* name, std::int64_t value, std::int32_t flags) override;
    void setText(const char* name, const char* value, std::int32_t flags) override;
    const std::map<std::string, Value>& values() const { return m_values; }

private:
    CMessageParameters() = default;
    std::map<std::string, Value> m_values;
};

class CVolumeContext final : public CInterface_Impl<IVolumeContext, iid::VolumeContext> {
public:
    struct Message {
        std::int32_t category = 0;
        std::int32_t severity = 0;
        std::int32_t code = 0;
        std::map<std::string, CMessageParameters::Value> parameters;
        // "code -107 (category 32, severity 1): BLOCK=17"
        std::string describe() const;
    };

    static CVolumeContext* create() { return new CVolumeContext; }

    bool isMuted(std::int32_t code) override { return m_muted.count(code) != 0; }
    void report(std::int32_t category, std::int32_t severity, std::int32_t code,
                IMessageParameters* parameters) override;
    void setProgress(std::int32_t kind, std::int32_t percent) override;
    bool isCancelled(std::int32_t kind) override { return m_cancel && m_cancel(kind); }
    IMessageParameters* createParameters() override { return CMessageParameters::create(); }

    void mute(std::int32_t code) { m_muted.insert(code); }
    // Asked at every cancellation check.
    void setCancelCheck(std::function<bool(std::int32_t kind)> check) { m_cancel = std::move(check); }
    const std::vector<Message>& messages() const { return m_messages; }
    const std::vector<std::int32_t>& progress() const { return m_progress; }
    bool hasCode(std::int32_t code) const;
    // Every message, one per line.
    std::string describeAll() const;
    void clear();

private:
    CVolumeContext() = default;

    std::set<std::int32_t> m_muted;
    std::function<bool(std::int32_t)> m_cancel;
    std::vector<Message> m_messages;
    std::vector<std::int32_t> m_progress;
};

}  // namespace vexa
