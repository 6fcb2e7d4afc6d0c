// Fills printf-style templates read from the message file with given values, whatever the template holds.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <variant>

namespace scsi {

using TemplateValue = std::variant<long long, std::string>;

// Each conversion (%d, %i, %u, %x, %X, %c, %s with flags, width, precision and l, ll, h, I32, I64
// length marks; %% for a percent sign) takes the next value; a number shown by %s prints as decimal
// text and a text shown by a number conversion prints as it stands. A conversion without a value and
// anything the formatter does not know are copied as they stand, so a damaged template cannot read
// memory it was not given.
std::string FillTemplate(const std::string& text, std::initializer_list<TemplateValue> values);

}  // namespace scsi
