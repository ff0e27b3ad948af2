// SPDX-License-Identifier: GPL-3.0-or-later
#include "numeric.h"

namespace lunovid::astro {

// With y = a x^2 + b x + c, half the outer samples' sum is a + c and half their difference is b:
// samples 3, -1, 3 give a = 4, b = 0, c = -1 and roots -0.5 and +0.5.
void QuadraticThroughThree(double yMinus, double y0, double yPlus, Quadratic& q) {
    q.count = 0;
    const double a = 0.5 * (yPlus + yMinus) - y0;
    const double b = 0.5 * (yPlus - yMinus);
    const double c = y0;

    if (a == 0.0) {
        // A straight line: no extremum; its one root counts when it lies in [-1, +1].
        q.hasExtremum = false;
        q.xe = 0.0;
        q.ye = 0.0;
        // Three equal samples, zeros included, report no root.
        if (b == 0.0) return;
        const double root = -c / b;
        q.root1 = root;
        q.root2 = root;
        if (std::fabs(root) <= 1.0) q.count = 1;
        return;
    }

    q.hasExtremum = true;
    q.xe = -b / (2.0 * a);
    q.ye = (a * q.xe + b) * q.xe + c;
    const double d = b * b - 4.0 * a * c;
    if (d < 0.0) return;

    // The absolute value keeps root1 <= root2 when the parabola opens downwards; the last step
    // relies on that order.
    const double dx = 0.5 * std::sqrt(d) / std::fabs(a);
    q.root1 = q.xe - dx;
    q.root2 = q.xe + dx;
    if (std::fabs(q.root1) <= 1.0) ++q.count;
    if (std::fabs(q.root2) <= 1.0) ++q.count;
    // With roots -3 and 0.5 only the higher one counts, so it moves into root1.
    if (q.root1 < -1.0) q.root1 = q.root2;
}

}  // namespace lunovid::astro
