// Beats per minute to timer periods: every input has a defined period, none is an undefined cast.
#include "testApp.h"
#include <gtest/gtest.h>
#include <climits>
#include <cmath>
#include <limits>

namespace {

// The period a timer gets for "never": the most negative int widened with its sign.
const uint64_t kNever = (uint64_t)(int64_t)INT_MIN;

struct BpmCase {
    float bpm;
    uint64_t period;
};

class BpmToPeriod : public ::testing::TestWithParam<BpmCase> {};

TEST_P(BpmToPeriod, GivesTheTruncatedQuotientOrItsDefinedLimit) {
    const BpmCase c = GetParam();
    EXPECT_EQ(bpmToPeriodMs(c.bpm), c.period) << "bpm " << c.bpm;
}

INSTANTIATE_TEST_SUITE_P(
    Table, BpmToPeriod,
    ::testing::Values(
        BpmCase{120.0f, 500},                        // the everyday case
        BpmCase{60.0f, 1000},
        BpmCase{480.0f, 125},                        // a knob at full travel
        BpmCase{1.0f, 60000},
        BpmCase{7.0f, 8571},                         // truncated, not rounded
        BpmCase{60000.0f, 1},                        // 1 ms: off for most timers
        BpmCase{70000.0f, 0},                        // above 60000: switched off
        BpmCase{1e30f, 0},
        BpmCase{std::numeric_limits<float>::infinity(), 0},
        BpmCase{0.0f, kNever},                       // infinite quotient
        BpmCase{-0.0f, kNever},                      // minus infinity
        BpmCase{1e-9f, kNever},                      // a quotient beyond the int
        BpmCase{0.00002f, kNever},
        BpmCase{std::numeric_limits<float>::quiet_NaN(), kNever},
        BpmCase{-5.0f, (uint64_t)(int64_t)-12000},   // negative: a huge period, never elapses
        BpmCase{-120.0f, (uint64_t)(int64_t)-500},
        BpmCase{-std::numeric_limits<float>::infinity(), 0}));

TEST(BpmToPeriodLimits, NeverPeriodsLieAboveTwoToTheSixtyThree) {
    for (float bpm : {0.0f, -1.0f, -60000.0f, 1e-9f, std::numeric_limits<float>::quiet_NaN()}) {
        EXPECT_GT(bpmToPeriodMs(bpm), (uint64_t)1 << 63) << "bpm " << bpm;
    }
}

TEST(BpmToPeriodLimits, KnobStepOneGivesAboutTwoMinutes) {
    // One step of a ten-bit knob over 0..480 bpm.
    const float bpm = (float)(1.0 / 1023.0 * 480.0);
    const uint64_t period = bpmToPeriodMs(bpm);
    EXPECT_GT(period, 127000u);
    EXPECT_LT(period, 129000u);
}

}  // namespace
