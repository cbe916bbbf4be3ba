/*
 * Samples the easing curves through Evaluate and checks the lookup between curves and names in
 * both directions. The end-point and name tests loop over AllEases(), so a curve added there is
 * picked up without edits, while the others work from tables written by hand. Shape checks allow a
 * small tolerance for float rounding; the clamp outside 0..1 is compared exactly. Formulas are
 * tied down in two ways: by relations within a family, and by fixed numbers that do not depend on
 * another curve. Nothing is shared between the tests, so their order does not matter.
 */
#include "engine/tween/ease.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace engine {
namespace {

TEST(Ease, EveryCurveRunsFromZeroToOneAndClampsOutside) {
    for (const Ease ease : AllEases()) {
        SCOPED_TRACE(std::string(EaseName(ease)));
        EXPECT_NEAR(Evaluate(ease, 0.0f), 0.0f, 1e-5f);
        EXPECT_NEAR(Evaluate(ease, 1.0f), 1.0f, 1e-5f);
        // Exact equality on purpose: outside the range the result must be the end value itself,
        // not a formula's near miss.
        EXPECT_EQ(Evaluate(ease, -0.5f), 0.0f);
        EXPECT_EQ(Evaluate(ease, 1.5f), 1.0f);
        // The clamp must not hide a formula that misses its ends.
        EXPECT_NEAR(Evaluate(ease, 1e-6f), 0.0f, 0.01f);
        // The 0.01 tolerance leaves room for curves that are steep or offset right at an end. A
        // circular 1 - sqrt(1 - t*t) is still about 0.0014 short of 1 at this t, and an
        // exponential 2^(10t - 10) starts near 0.00098.
        EXPECT_NEAR(Evaluate(ease, 1.0f - 1e-6f), 1.0f, 0.01f);
    }
}

TEST(Ease, SmoothCurvesNeverTurnBack) {
    // The Back, Elastic and Bounce families are left out because they reverse direction by design.
    // The list is kept by hand, so a new one-way curve has to be added here.
    const Ease monotonic[] = {Ease::Linear,     Ease::InSine,    Ease::OutSine,    Ease::InOutSine, Ease::InQuad,
                              Ease::OutQuad,    Ease::InOutQuad, Ease::InCubic,    Ease::OutCubic,  Ease::InOutCubic,
                              Ease::InQuart,    Ease::OutQuart,  Ease::InOutQuart, Ease::InQuint,   Ease::OutQuint,
                              Ease::InOutQuint, Ease::InExpo,    Ease::OutExpo,    Ease::InOutExpo, Ease::InCirc,
                              Ease::OutCirc,    Ease::InOutCirc};
    for (const Ease ease : monotonic) {
        SCOPED_TRACE(std::string(EaseName(ease)));
        float previous = 0.0f;
        for (int i = 1; i <= 1000; ++i) {
            const float value = Evaluate(ease, static_cast<float>(i) / 1000.0f);
            // ASSERT leaves the whole test at the first bad step, which avoids up to a thousand
            // repeated failures but also skips the curves after it. The 1e-6 slack absorbs
            // rounding on flat stretches.
            ASSERT_GE(value, previous - 1e-6f) << "at step " << i;
            ASSERT_LE(value, 1.0f + 1e-6f);
            previous = value;
        }
    }
}

// Ties each family's three curves together, so a slip in one formula shows.
TEST(Ease, FamiliesAreMirrorsOfTheirInCurve) {
    struct Family {
        Ease in, out, inOut;
        bool inOutIsHalvedIn;  // Back and Elastic use their own InOut constants
    };
    const Family families[] = {
        {Ease::InSine, Ease::OutSine, Ease::InOutSine, true},
        {Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, true},
        {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic, true},
        {Ease::InQuart, Ease::OutQuart, Ease::InOutQuart, true},
        {Ease::InQuint, Ease::OutQuint, Ease::InOutQuint, true},
        {Ease::InExpo, Ease::OutExpo, Ease::InOutExpo, true},
        {Ease::InCirc, Ease::OutCirc, Ease::InOutCirc, true},
        {Ease::InElastic, Ease::OutElastic, Ease::InOutElastic, false},
        {Ease::InBack, Ease::OutBack, Ease::InOutBack, false},
        {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce, true},
    };
    for (const Family& f : families) {
        SCOPED_TRACE(std::string(EaseName(f.in)));
        // The loop skips 0 and 1, which the first test covers.
        for (int i = 1; i < 100; ++i) {
            const float t = static_cast<float>(i) / 100.0f;
            // Out is In turned half round. For quad at t = 0.25, In(0.75) = 0.5625, so Out must
            // give 0.4375.
            EXPECT_NEAR(Evaluate(f.out, t), 1.0f - Evaluate(f.in, 1.0f - t), 2e-5f) << "t=" << t;
            // An InOut curve is symmetric about its midpoint, so this ties the second half to the
            // first. The check below pins the first half, and the two together fix the whole
            // curve.
            EXPECT_NEAR(Evaluate(f.inOut, t), 1.0f - Evaluate(f.inOut, 1.0f - t), 2e-5f) << "t=" << t;
            if (f.inOutIsHalvedIn && t < 0.5f) {
                // The first half is In played at double speed and half height. For cubic at t =
                // 0.25, In(0.5) / 2 = 0.0625, and the symmetry above then gives 0.9375 at 0.75.
                EXPECT_NEAR(Evaluate(f.inOut, t), Evaluate(f.in, 2.0f * t) / 2.0f, 2e-5f) << "t=" << t;
            }
        }
    }
}

TEST(Ease, KnownValues) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // Fixed numbers catch a mistake that all three curves of a family share, which the mirror test
    // would accept. InOutBack shows why it is not a halved InBack: InBack(0.5) / 2 is about
    // -0.0438, yet the value at 0.25 is -0.0996818.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InSine, 0.5f, 0.2928932f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::InOutCubic, 0.75f, 0.9375f},
        {Ease::OutQuart, 0.5f, 0.9375f},
        {Ease::InOutQuint, 0.25f, 0.015625f},
        {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::InCirc, 0.5f, 0.1339746f},
        {Ease::OutCirc, 0.5f, 0.8660254f},
        {Ease::InElastic, 0.5f, -0.015625f},
        {Ease::OutElastic, 0.5f, 1.015625f},
        {Ease::InOutElastic, 0.5f, 0.5f},
        {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::InOutBack, 0.25f, -0.0996818f},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InOutBounce, 0.25f, 0.1171875f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f) << EaseName(c.ease) << " at " << c.t;
    }
}

TEST(Ease, BackCurvesOvershoot) {
    // Starting from the ends 0 and 1 means these move only when a curve really passes beyond them.
    float inOutLow = 0.0f;
    float inOutHigh = 1.0f;
    float inLow = 0.0f;
    float outHigh = 1.0f;
    for (int i = 1; i < 1000; ++i) {
        const float t = static_cast<float>(i) / 1000.0f;
        inOutLow = std::min(inOutLow, Evaluate(Ease::InOutBack, t));
        inOutHigh = std::max(inOutHigh, Evaluate(Ease::InOutBack, t));
        inLow = std::min(inLow, Evaluate(Ease::InBack, t));
        outHigh = std::max(outHigh, Evaluate(Ease::OutBack, t));
    }
    // The classic constants give about a 10% swing past each end.
    EXPECT_LT(inOutLow, -0.09f);
    // With the bound above, this holds the dip between -0.11 and -0.09, so a constant that is too
    // large fails as well as one that is too small.
    EXPECT_GT(inOutLow, -0.11f);
    EXPECT_GT(inOutHigh, 1.09f);
    EXPECT_LT(inOutHigh, 1.11f);
    EXPECT_LT(inLow, -0.09f);
    EXPECT_GT(outHigh, 1.09f);
}

TEST(Ease, NamesRoundTripAndUnknownNamesAreRejected) {
    std::set<std::string> seen;
    for (const Ease ease : AllEases()) {
        const std::string_view name = EaseName(ease);
        // insert().second is false for a name already in the set, so two curves sharing a name
        // fail here.
        EXPECT_TRUE(seen.insert(std::string(name)).second) << name;
        EXPECT_EQ(ParseEase(name), ease) << name;
    }
    // Linear plus ten families of three. The number has to change together with the set of curves.
    EXPECT_EQ(seen.size(), 31u);
    EXPECT_EQ(ParseEase("InOutBack"), Ease::InOutBack);
    // Matching is exact: wrong case, an empty string and a trailing space each give an empty
    // optional rather than a fallback curve.
    EXPECT_EQ(ParseEase("inoutback"), std::nullopt);
    EXPECT_EQ(ParseEase(""), std::nullopt);
    EXPECT_EQ(ParseEase("InOutBack "), std::nullopt);
}

}  // namespace
}  // namespace engine
