// One second-order IIR section (transposed direct form II) in double precision.
#pragma once

namespace ulvakit {

struct CBiquad {
    double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
    double s1 = 0.0, s2 = 0.0;

    double run(double x) {
        const double y = b0 * x + s1;
        s1 = b1 * x - a1 * y + s2;
        s2 = b2 * x - a2 * y;
        return y;
    }
    void clear() { s1 = s2 = 0.0; }
};

}  // namespace ulvakit
