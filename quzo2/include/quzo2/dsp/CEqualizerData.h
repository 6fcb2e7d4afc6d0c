// The equaliser preset a sound stream applies: a name and the audio-tools library's preset index.
#pragma once

#include <cstdint>

#include "zimra/CObject.h"
#include "zimra/String.h"

class CEqualizerData : public zimra::CObject {
public:
    CEqualizerData(const zimra::String& name, int32_t presetIndex) : name(name), presetIndex(presetIndex) {}

    zimra::String getName() const { return name; }
    int32_t getPresetIndex() const { return presetIndex; }

private:
    zimra::String name;
    int32_t presetIndex;
};
