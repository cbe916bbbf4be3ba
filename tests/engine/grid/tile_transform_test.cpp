/*
 * Checks the conversion between Euler angles in degrees and a tile's 16-entry matrix, in both
 * directions. Quarter turns are held to exact equality, other angles to small tolerances, with
 * Quat as an independent reference for the order of the axes. Where several angle triples describe
 * one rotation, the tests compare matrices rebuilt from the angles instead of the angles
 * themselves.
 */
#include "engine/grid/tile_transform.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/quat.h"

namespace engine {
namespace {

// Distance the short way round the circle: 359 and 1 differ by 358, which gives a gap of 2. The
// inputs must lie within 360 of each other, or the result turns negative and passes every
// tolerance.
float AngleGap(float a, float b) {
    const float d = std::fabs(a - b);
    return std::fmin(d, 360.0f - d);
}

void ExpectAnglesNear(Vec3 actual, Vec3 expected, float tolerance) {
    EXPECT_LE(AngleGap(actual.x, expected.x), tolerance) << actual.x << " vs " << expected.x;
    EXPECT_LE(AngleGap(actual.y, expected.y), tolerance) << actual.y << " vs " << expected.y;
    EXPECT_LE(AngleGap(actual.z, expected.z), tolerance) << actual.z << " vs " << expected.z;
}

TEST(TileTransformTest, ZQuarterTurnsReadBackExactly) {
    struct Case {
        float written;
        float read;
    };
    // Reading back folds the angle into 0 up to but not including 360, so -90 becomes 270 and 450
    // becomes 90.
    const Case cases[] = {{0, 0}, {90, 90}, {180, 180}, {270, 270}, {-90, 270}, {360, 0}, {450, 90}, {-180, 180}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        const TileTransform t = TileTransform::FromEulerDegrees({0, 0, c.written});
        const Vec3 back = t.ToEulerDegrees();
        // Exact, not approximate: the game compares these with a 1e-10 tolerance.
        EXPECT_EQ(back, Vec3(0, 0, c.read));
        EXPECT_EQ(t, TileTransform::FromEulerDegrees({0, 0, c.read}));
    }
    EXPECT_EQ(TileTransform::FromEulerDegrees({0, 0, 0}), TileTransform::Identity());
    EXPECT_EQ(TileTransform::FromEulerDegrees({0, 0, 90}).TransformPoint({1, 0, 0}), Vec3(0, 1, 0));
}

TEST(TileTransformTest, EveryAxisAlignedOrientationIsExactAndStable) {
    const float quarters[] = {0, 90, 180, 270};
    for (float x : quarters) {
        for (float y : quarters) {
            for (float z : quarters) {
                SCOPED_TRACE(testing::Message() << x << ", " << y << ", " << z);
                const TileTransform t = TileTransform::FromEulerDegrees({x, y, z});
                // A float cosine of 90 degrees is about -4e-8 rather than 0, so any such residue
                // left in the matrix fails here.
                for (float v : t.m) EXPECT_TRUE(v == 0.0f || v == 1.0f || v == -1.0f) << v;
                // Several angle triples name the same matrix; any of them will do
                // as long as it is whole quarter turns and rebuilds the matrix.
                const Vec3 back = t.ToEulerDegrees();
                for (float a : {back.x, back.y, back.z}) {
                    EXPECT_EQ(std::fmod(a, 90.0f), 0.0f) << a;
                    EXPECT_GE(a, 0.0f);
                    EXPECT_LT(a, 360.0f);
                }
                EXPECT_EQ(TileTransform::FromEulerDegrees(back), t);
            }
        }
    }
}

TEST(TileTransformTest, GeneralAnglesRoundTripAndMatchQuaternionOrder) {
    // The x angles stay between -90 and 90, counting 350 as -10, so each triple can be recovered.
    const Vec3 cases[] = {{0, 0, 45}, {30, 45, 60}, {350, 200, 10}, {-20, 0, 33.5f}, {80, 10, 100}};
    for (const Vec3& e : cases) {
        SCOPED_TRACE(testing::Message() << e.x << ", " << e.y << ", " << e.z);
        const TileTransform t = TileTransform::FromEulerDegrees(e);
        ExpectAnglesNear(t.ToEulerDegrees(), e, 1e-4f);

        const Quat q = Quat::FromEuler(e);
        for (const Vec3& v : {Vec3{1, 0, 0}, Vec3{0, 1, 0}, Vec3{0, 0, 1}, Vec3{0.3f, -2, 5}}) {
            const Vec3 d = t.TransformPoint(v) - q.Rotate(v);
            // Bounds the squared length, so the points may lie up to 1e-5 apart.
            EXPECT_LT(d.SqrMagnitude(), 1e-10f);
        }
    }
    const Vec3 back = TileTransform::FromEulerDegrees({0, 0, 45}).ToEulerDegrees();
    EXPECT_EQ(back.x, 0.0f);
    EXPECT_EQ(back.y, 0.0f);
}

// With x at 90 or 270 the y and z turns share one axis, so the angles read back may differ from
// those written.
TEST(TileTransformTest, GimbalLockRebuildsTheSameRotation) {
    for (const Vec3& e : {Vec3{90, 30, 0}, Vec3{270, 40, 25}, Vec3{90, 0, 70}}) {
        SCOPED_TRACE(testing::Message() << e.x << ", " << e.y << ", " << e.z);
        const TileTransform t = TileTransform::FromEulerDegrees(e);
        const TileTransform rebuilt = TileTransform::FromEulerDegrees(t.ToEulerDegrees());
        for (std::size_t i = 0; i < 16; ++i) EXPECT_NEAR(rebuilt.m[i], t.m[i], 1e-5f) << i;
    }
}

}  // namespace
}  // namespace engine
