// The engine's disc-type table and CD address arithmetic.
#include "vexa/DiscTypes.h"

#include "vexa/CEngineString.h"
#include "vexa/CPtr.h"
#include "vexa/EngineRoot.h"

namespace vexa {

namespace disctypes {
struct Row {
    const char* name;
    std::int32_t family;
    bool readOnly;
    bool rewritable;
    bool writable;
};

constexpr Row kRows[disctype::Count] = {
    {"CD-ROM", discclass::CD, true, false, false},
    {"CD-R", discclass::CD, false, false, true},
    {"CD-RW", discclass::CD, false, true, true},
    {"DVD-ROM", discclass::DVD, true, false, false},
    {"DVD-RAM", discclass::DVD, false, true, true},
    {"DVD-R", discclass::DVD, false, false, true},
    {"DVD+R", discclass::DVD, false, false, true},
    {"DVD-RW", discclass::DVD, false, true, true},
    {"DVD+RW", discclass::DVD, false, true, true},
    {"DVD+R DL", discclass::DVD, false, false, true},
    {"DVD-RW (RO)", discclass::DVD, false, true, true},
    {"DVD-R DL", discclass::DVD, false, false, true},
    {"DVD-R DL (LJ)", discclass::DVD, false, false, false},
    {"BD-ROM", discclass::BD, true, false, false},
    {"BD-R", discclass::BD, false, false, true},
    {"BD-R (RR)", discclass::BD, false, true, false},
    {"BD-RE", discclass::BD, false, true, true},
    {"HDDVD-ROM", discclass::HDDVD, true, false, false},
    {"HDDVD-R", discclass::HDDVD, false, false, true},
    {"HDDVD-RW", discclass::HDDVD, false, true, true},
};
constexpr Row kUnknown = {"UNKNOWN", discclass::Unknown, false, false, false};

const Row& row(std::int32_t type) {
    return type >= 0 && type < disctype::Count ? kRows[type] : kUnknown;
}

std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if (a % b != 0 && (a < 0) != (b < 0))
        --q;
    return q;
}
}  // namespace disctypes

const char* DiscTypeText(std::int32_t type) { return disctypes::row(type).name; }

IString* DiscTypeName(std::int32_t type) {
    const char* name = DiscTypeText(type);
    if (auto manager = CPtr<IEngineManager>::adopt(globalEngineManager()))
        return manager->createString8(name, -1);
    return CEngineString::fromWindows1252(name);
}

std::int32_t DiscTypeClass(std::int32_t type) { return disctypes::row(type).family; }
bool IsRewritableDiscType(std::int32_t type) { return disctypes::row(type).rewritable; }
bool IsWritableDiscType(std::int32_t type) { return disctypes::row(type).writable; }
bool IsReadOnlyDiscType(std::int32_t type) { return disctypes::row(type).readOnly; }

Msf LbaToMsf(std::int64_t lba) {
    // Floor division keeps the lead-in's negative addresses (down to -150 and beyond) consistent.
    const std::int64_t frames = lba + kPregapFrames;
    Msf msf;
    msf.minutes = disctypes::floorDiv(frames, kFramesPerMinute);
    const std::int64_t rest = frames - msf.minutes * kFramesPerMinute;
    msf.seconds = static_cast<std::int32_t>(rest / kFramesPerSecond);
    msf.frames = static_cast<std::int32_t>(rest % kFramesPerSecond);
    return msf;
}

std::int64_t MsfToLba(const Msf& msf) {
    return msf.minutes * kFramesPerMinute + msf.seconds * kFramesPerSecond + msf.frames - kPregapFrames;
}

std::int32_t LbaToMsfFrame(std::int64_t lba) {
    // As the drive layer computes it, with truncating division.
    const std::int64_t frames = lba + kPregapFrames;
    const std::int64_t m = frames / kFramesPerMinute;
    const std::int64_t s = (frames - m * kFramesPerMinute) / kFramesPerSecond;
    return static_cast<std::int32_t>(frames - m * kFramesPerMinute - s * kFramesPerSecond);
}

}  // namespace vexa
