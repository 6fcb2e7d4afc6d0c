// The audio-tools library's three exports, the only names it makes visible.
#include <cmath>
#include <new>

#include "CEqualizer.h"
#include "CNormalizeAnalysator.h"
#include "ulvakit/Ulvakit.h"

extern "C" __attribute__((visibility("default"))) void* createEqualizer() {
    return static_cast<ulvakit::IEqualizer*>(new (std::nothrow) ulvakit::CEqualizer());
}

extern "C" __attribute__((visibility("default"))) void* createNormalizeAnalysator() {
    return static_cast<ulvakit::INormalizeAnalysator*>(new (std::nothrow) ulvakit::CNormalizeAnalysator());
}

extern "C" __attribute__((visibility("default"))) double convertDeltaDBValue(double deltaDecibels) {
    return 65536.0 * std::pow(10.0, deltaDecibels / 20.0);
}
