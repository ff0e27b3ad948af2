// SPDX-License-Identifier: GPL-3.0-or-later
#include "lunovid/astro/numeric.h"

#include <gtest/gtest.h>

#include <cmath>

namespace lunovid::astro {
namespace {

// Checks the numeric helpers on small inputs, with most weight on the edges: negative operands,
// roots outside the interval, straight lines and brackets without a sign change. The parabola
// tests pass samples at x = -1, 0 and 1 and read the outcome from a Quadratic that the caller
// owns. Some root-finder tests pass lambdas that count their own calls, so the work done is pinned
// as well as the root.
TEST(FractionalPartAndReduce, Values) {
    EXPECT_DOUBLE_EQ(FractionalPart(-0.25), 0.75);
    EXPECT_DOUBLE_EQ(FractionalPart(3.0), 0.0);
    EXPECT_DOUBLE_EQ(ReduceModulo(-1.0, TwoPi), TwoPi - 1.0);
    EXPECT_DOUBLE_EQ(ReduceModulo(7.5, 2.0), 1.5);
    // Matches a quotient rounded down: 1 / -3 goes to -1, and 1 - (-1)(-3) = -2. Truncation would
    // leave 1.
    EXPECT_DOUBLE_EQ(ReduceModulo(1.0, -3.0), -2.0);  // negative period: result in (y, 0]
}

TEST(SumCosSin, IsTheAngleSum) {
    const double a = 0.7, b = -2.1;
    const CosSin r = SumCosSin(std::cos(a), std::sin(a), std::cos(b), std::sin(b));
    EXPECT_NEAR(r.c, std::cos(a + b), 1e-15);
    EXPECT_NEAR(r.s, std::sin(a + b), 1e-15);
}

struct QuadraticCase {
    const char* name;
    double ym, y0, yp;
    double xe, ye;
    int count;
    double root1, root2;  // NAN where not written
};

TEST(QuadraticThroughThree, Cases) {
    const double kUnwritten = 99.0;
    // The curve is ax^2 + bx + y0 with a = (ym + yp) / 2 - y0 and b = (yp - ym) / 2. The third row
    // gives x^2 + 2x - 1, with roots 0.414 and -2.414; only the first lies in [-1, 1], so count is
    // 1.
    const QuadraticCase cases[] = {
        {"double root at 0", 1, 0, 1, 0, 0, 2, 0, 0},
        {"two roots inside", -1, 0.5, -1, 0, 0.5, 2, -0.5773502691896257, 0.5773502691896257},
        {"one root inside goes to root1", -2, -1, 2, -1, -2, 1, 0.41421356237309515, 0.41421356237309515},
        {"both outside, root1 replaced", 1, 2, 1, 0, 2, 0, 1.4142135623730951, 1.4142135623730951},
        {"no real root leaves roots alone", 1, 0.5, 1, 0, 0.5, 0, kUnwritten, kUnwritten},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Quadratic q;
        // Preset so that the row without real roots can show that neither field was written.
        q.root1 = q.root2 = kUnwritten;
        QuadraticThroughThree(c.ym, c.y0, c.yp, q);
        EXPECT_TRUE(q.hasExtremum);
        EXPECT_NEAR(q.xe, c.xe, 1e-12);
        EXPECT_NEAR(q.ye, c.ye, 1e-12);
        EXPECT_EQ(q.count, c.count);
        EXPECT_NEAR(q.root1, c.root1, 1e-12);
        EXPECT_NEAR(q.root2, c.root2, 1e-12);
    }
}

TEST(QuadraticThroughThree, StraightLineGivesItsRootAndNoExtremum) {
    Quadratic q;
    QuadraticThroughThree(-1.0, 0.0, 1.0, q);  // y = x: root at 0
    EXPECT_FALSE(q.hasExtremum);
    EXPECT_EQ(q.count, 1);
    EXPECT_DOUBLE_EQ(q.root1, 0.0);
    // With a = 0 the vertex formula -b / (2a) would divide by zero.
    EXPECT_TRUE(std::isfinite(q.xe) && std::isfinite(q.ye));

    QuadraticThroughThree(1.0, 3.0, 5.0, q);  // y = 2x + 3: root at -1.5, outside
    EXPECT_EQ(q.count, 0);

    QuadraticThroughThree(2.0, 2.0, 2.0, q);  // constant: no root at all
    EXPECT_EQ(q.count, 0);
    EXPECT_FALSE(q.hasExtremum);
}

TEST(FindRootInBracket, ConvergesAndCountsEvaluations) {
    int evaluations = 0;
    auto f = [&](double x) {
        ++evaluations;
        return x * x - 2.0;
    };
    RootResult r = FindRootInBracket(f, 1.0, 2.0, 1e-10);
    EXPECT_TRUE(r.converged);
    EXPECT_NEAR(r.root, std::sqrt(2.0), 1e-10);
    // Two calls for the ends and seven for the steps; a different iteration scheme can change this
    // count while the root stays right.
    EXPECT_EQ(evaluations, 9);

    r = FindRootInBracket([](double x) { return std::cos(x); }, 0.0, 3.0, 1e-12);
    EXPECT_TRUE(r.converged);
    EXPECT_NEAR(r.root, Pi / 2.0, 1e-12);
}

TEST(FindRootInBracket, NoBracketReturnsFirstEnd) {
    int evaluations = 0;
    auto f = [&](double x) {
        ++evaluations;
        return x * x - 2.0;
    };
    RootResult r = FindRootInBracket(f, 2.0, 3.0, 1e-10);
    EXPECT_FALSE(r.converged);
    EXPECT_EQ(r.root, 2.0);
    EXPECT_EQ(evaluations, 2);

    // An end that is itself a root counts as no bracket.
    r = FindRootInBracket([](double x) { return x - 1.0; }, 1.0, 3.0, 1e-10);
    EXPECT_FALSE(r.converged);
    EXPECT_EQ(r.root, 1.0);
}

TEST(FindRootInBracket, StopsAfterThirtySteps) {
    int evaluations = 0;
    // A step function never lets the ends close in to the accuracy.
    auto f = [&](double x) {
        ++evaluations;
        return x < 0.3 ? -1.0 : 1.0;
    };
    const RootResult r = FindRootInBracket(f, 0.0, 1.0, 1e-300);
    EXPECT_FALSE(r.converged);
    // Two end evaluations plus the limit of thirty steps.
    EXPECT_EQ(evaluations, 32);
}

}  // namespace
}  // namespace lunovid::astro
