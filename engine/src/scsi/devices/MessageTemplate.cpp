// The safe template filler of the message-file texts.
#include "scsi/devices/MessageTemplate.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

namespace scsi {

std::string FillTemplate(const std::string& text, std::initializer_list<TemplateValue> values) {
    std::vector<TemplateValue> list(values);
    std::size_t next = 0;
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (c != '%') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == '%') {
            out += '%';
            i += 2;
            continue;
        }
        std::size_t j = i + 1;
        std::string flags;
        while (j < text.size() && std::strchr("-+ #0", text[j]))
            flags += text[j++];
        std::string width;
        while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j])) && width.size() < 3)
            width += text[j++];
        std::string precision;
        if (j < text.size() && text[j] == '.') {
            ++j;
            precision = ".";
            while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j])) && precision.size() < 4)
                precision += text[j++];
        }
        // Length marks change nothing here: every number is formatted as a long long.
        if (text.compare(j, 3, "I64") == 0 || text.compare(j, 3, "I32") == 0 || text.compare(j, 3, "i32") == 0)
            j += 3;
        else
            while (j < text.size() && std::strchr("lhLqjzt", text[j]))
                ++j;
        if (j >= text.size() || !std::strchr("diuxXcs", text[j]) || next >= list.size()) {
            out += text.substr(i, (j < text.size() ? j + 1 : j) - i);
            i = j + 1;
            continue;
        }
        char conversion = text[j];
        const TemplateValue& value = list[next++];
        std::string spec = "%" + flags + width + precision;
        char buffer[128];
        if (conversion == 's' || std::holds_alternative<std::string>(value)) {
            std::string shown = std::holds_alternative<std::string>(value)
                                    ? std::get<std::string>(value)
                                    : std::to_string(std::get<long long>(value));
            std::string textSpec = "%" + flags + width + precision + "s";
            int needed = std::snprintf(nullptr, 0, textSpec.c_str(), shown.c_str());
            if (needed > 0) {
                std::vector<char> formatted(static_cast<std::size_t>(needed) + 1);
                std::snprintf(formatted.data(), formatted.size(), textSpec.c_str(), shown.c_str());
                out.append(formatted.data(), static_cast<std::size_t>(needed));
            }
        } else if (conversion == 'c') {
            std::snprintf(buffer, sizeof buffer, (spec + "c").c_str(), static_cast<int>(std::get<long long>(value)));
            out += buffer;
        } else {
            std::string numberSpec = spec + "ll" + conversion;
            if (conversion == 'd' || conversion == 'i')
                std::snprintf(buffer, sizeof buffer, numberSpec.c_str(), std::get<long long>(value));
            else
                std::snprintf(buffer, sizeof buffer, numberSpec.c_str(),
                              static_cast<unsigned long long>(std::get<long long>(value)));
            out += buffer;
        }
        i = j + 1;
    }
    return out;
}

}  // namespace scsi
