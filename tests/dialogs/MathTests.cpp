/*
 * Checks the two small number helpers of the dialogs at their edges: a distance test and a
 * whole-number percentage.
 */
#include <gtest/gtest.h>

#include "controls/dialogs/Lumo.Math.h"

using lumo::PercentOf;
using lumo::WithinRange;

TEST(WithinRange, BothEndsIncluded)
{
    EXPECT_TRUE(WithinRange(25, 100, 75));
    EXPECT_TRUE(WithinRange(175, 100, 75));
    EXPECT_FALSE(WithinRange(24, 100, 75));
    EXPECT_FALSE(WithinRange(176, 100, 75));
    EXPECT_TRUE(WithinRange(100, 100, 0));
    // The distance may be a fraction: 101 is 1 away from 100, more than 0.5.
    EXPECT_TRUE(WithinRange(101, 100, 0.5) == false);
    EXPECT_TRUE(WithinRange(-3, -1, 2.5));
}

TEST(PercentOf, CutTowardZero)
{
    struct Case {
        int value, percent, expected;
    };
    // 39 * 80 / 100 is 31.2 and gives 31; -39 gives -31, not -32.
    for (const Case c : {Case{40, 80, 32}, Case{39, 80, 31}, Case{-39, 80, -31}, Case{7, 50, 3}, Case{0, 80, 0},
                         Case{100, 150, 150}, Case{3, 33, 0}}) {
        EXPECT_EQ(PercentOf(c.value, c.percent), c.expected) << c.value << " " << c.percent;
    }
}
