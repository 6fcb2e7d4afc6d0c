// The framework's calendar date and time to the second, with a marker of its zone.
#pragma once

#include <cstdint>

#include "zimra/CObject.h"
#include "zimra/String.h"

namespace zimra {

// Fields are not validated; conversions hand them to the time manager as they are.
class CDateTime : public CObject {
public:
    // zoneOffset markers; any other value is local time minus UTC in minutes.
    static constexpr int32_t kUtc = 1440;
    static constexpr int32_t kUnknownZone = -1440;

    CDateTime() = default;
    CDateTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second,
              int32_t zoneOffset);
    CDateTime(const CDateTime& other) : CObject(), year(other.year), month(other.month), day(other.day),
        hour(other.hour), minute(other.minute), second(other.second), zoneOffset(other.zoneOffset) {}
    CDateTime& operator=(const CDateTime& other);

    // The packed MS-DOS date and time of zip entries; only the low 32 bits are read.
    static CDateTime fromDosDateTime(int64_t value);
    static CDateTime fromLocalMicroseconds(int64_t micros);
    static CDateTime fromLocalMilliseconds(int64_t millis);
    static CDateTime fromUtcMicroseconds(int64_t micros);
    static CDateTime fromUtcMilliseconds(int64_t millis);
    static CDateTime nowLocal();
    static CDateTime nowUtc();

    // A value that is not UTC is read with the machine's zone rules; its stored offset is not used.
    int64_t toMicroseconds() const;
    int64_t toMilliseconds() const;
    CDateTime toUtc() const;
    // The zone is ignored; odd seconds are lost.
    int64_t toDosDateTime() const;
    // Replaces %d %F %H %m %M %R %S %T %x %X %y %Y %z, each everywhere, in that order; there is no
    // escape for '%'. "%z" stays as it is when the zone is unknown.
    String format(const String& pattern) const;

    int32_t year = 0;
    int32_t month = 0;
    int32_t day = 0;
    int32_t hour = 0;
    int32_t minute = 0;
    int32_t second = 0;
    int32_t zoneOffset = kUnknownZone;
};

}  // namespace zimra
