// Our volume context: records what a volume reports.
#include "vexa/CVolumeContext.h"

#include <sstream>

namespace vexa {

void CMessageParameters::set(const char* name, std::int64_t value, std::int32_t) {
    m_values[name ? name : ""] = value;
}

void CMessageParameters::setText(const char* name, const char* value, std::int32_t) {
    m_values[name ? name : ""] = std::string(value ? value : "");
}

std::string CVolumeContext::Message::describe() const {
    std::ostringstream out;
    out << "code " << code << " (category " << category << ", severity " << severity << ")";
    const char* separator = ": ";
    for (const auto& [name, value] : parameters) {
        out << separator << name << '=';
        if (const auto* number = std::get_if<std::int64_t>(&value))
            out << *number;
        else
            out << std::get<std::string>(value);
        separator = ", ";
    }
    return out.str();
}

void CVolumeContext::report(std::int32_t category, std::int32_t severity, std::int32_t code,
                            IMessageParameters* parameters) {
    Message message{category, severity, code, {}};
    if (auto* ours = query<CMessageParameters>(parameters, iid::MessageParameters)) {
        message.parameters = ours->values();
        ours->Release();
    }
    m_messages.push_back(std::move(message));
}

void CVolumeContext::setProgress(std::int32_t, std::int32_t percent) { m_progress.push_back(percent); }

bool CVolumeContext::hasCode(std::int32_t code) const {
    for (const auto& message : m_messages)
        if (message.code == code)
            return true;
    return false;
}

std::string CVolumeContext::describeAll() const {
    std::string text;
    for (const auto& message : m_messages)
        text += message.describe() + "\n";
    return text;
}

void CVolumeContext::clear() {
    m_messages.clear();
    m_progress.clear();
}

}  // namespace vexa
