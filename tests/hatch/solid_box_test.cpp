// The box of the targets, which every family of a run is swept across.
#include "hatch/detail/solid_box.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "piece_checks.h"

namespace hatsol::hatch {
namespace {

using detail::AddBoxPoint;
using detail::AddShapeToBox;
using detail::BoxKindOf;
using detail::BoxOfTargets;
using testing::Targets;

TEST(SolidBox, HoldsEachCircularSolidAtAnyTilt) {
    Targets targets;
    // Flatness above 1: the half-size is cr * he.
    targets.Add(CircularSolid{CircularForm::WholeCurve, 0, 0, 2, 1.5, 0.3, 0, 0});
    targets.Add(RingSolid{RingForm::SameFlatness, 10, 0, 2, 0.5, 1.0, 0, 1, 1});
    targets.Add(RingSolid{RingForm::EvenBand, 0, -20, 1, 1, 0, 0, 0, 0.5});
    const SolidBox box = BoxOfTargets(targets.list);
    EXPECT_FALSE(box.empty);
    EXPECT_EQ(box.MinWx, -3);
    EXPECT_EQ(box.MinWy, -21);
    EXPECT_EQ(box.MaxWx, 12);
    EXPECT_EQ(box.MaxWy, 3);

    // With no target the box is empty, at the origin.
    const SolidBox none = BoxOfTargets({});
    EXPECT_TRUE(none.empty);
    EXPECT_EQ(none.MinWx, 0);
    EXPECT_EQ(none.MaxWy, 0);
}

// The kinds are taken one after the other (triangles, quadrilaterals, circular solids, "so" rings, "sg" rings),
// whatever the selection order: where two kinds put the same value at a side of the box, the first kind's stays, down
// to the sign of a zero. A target with a number that is not finite is left out.
TEST(SolidBox, TakesTheKindsInTheOrderOfTheirLists) {
    const double inf = std::numeric_limits<double>::infinity();
    Targets triangleLast;
    triangleLast.Add(RingSolid{RingForm::EvenBand, 1, 1, 1, 1, 0, 0, 0, 0.5});  // x from +0 to 2
    triangleLast.Triangle(-5, 0, inf, 0, 0, 1);                                 // left out
    triangleLast.Triangle(-0.0, 0, 2, 0, -0.0, 2);                              // x from -0 to 2
    const SolidBox box = BoxOfTargets(triangleLast.list);
    EXPECT_EQ(box.MinWx, 0);
    EXPECT_TRUE(std::signbit(box.MinWx)) << "the triangle's -0, taken before the ring's +0";
    EXPECT_EQ(box.MaxWx, 2);
    EXPECT_EQ(box.MinWy, 0);
    EXPECT_EQ(box.MaxWy, 2);

    Targets evenBandFirst;
    evenBandFirst.Add(RingSolid{RingForm::EvenBand, 1, 1, 1, 1, 0, 0, 0, 0.5});       // x from +0
    evenBandFirst.Add(RingSolid{RingForm::SameFlatness, -0.0, 1, 0, 1, 0, 0, 0, 0});  // x at -0 - 0 = -0
    EXPECT_TRUE(std::signbit(BoxOfTargets(evenBandFirst.list).MinWx)) << "the \"so\" ring before the \"sg\" ring";
}

// The box of one walk per kind, point by point, as the solid lists were walked: what the box of the kinds joined must
// give to the bit.
SolidBox KindAfterKind(const std::vector<HatchTarget>& targets) {
    SolidBox box;
    for (std::size_t kind = 0; kind < detail::kBoxKinds; ++kind) {
        for (const HatchTarget& target : targets) {
            if (BoxKindOf(target.shape) == kind) AddShapeToBox(box, target.shape);
        }
    }
    return box;
}

bool SameBits(double a, double b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); }

// Random targets of every kind in random order, many of them at zeros of either sign and at the same coordinates, so
// that ties decide the sides: joining the kinds' boxes gives the walk's box bit for bit.
TEST(SolidBox, JoinedKindsAreTheWalkOfOneKindAfterTheOther) {
    const uint64_t seed = 20261218;
    std::mt19937_64 random(seed);
    const auto pick = [&](std::initializer_list<double> values) {
        return *(values.begin() + std::uniform_int_distribution<std::size_t>(0, values.size() - 1)(random));
    };
    for (int32_t run = 0; run < 500; ++run) {
        SCOPED_TRACE(::testing::Message() << "seed " << seed << " run " << run);
        Targets targets;
        const int32_t count = std::uniform_int_distribution<int32_t>(1, 12)(random);
        for (int32_t i = 0; i < count; ++i) {
            const auto c = [&] { return pick({0.0, -0.0, 1.0, -1.0, 2.5, -0.0, 0.0}); };
            const double r = pick({0.0, 1.0, 1.0, 0.5});
            switch (std::uniform_int_distribution<int32_t>(0, 4)(random)) {
                case 0:
                    targets.Triangle(c(), c(), c(), c(), c(), c());
                    break;
                case 1:
                    targets.Quad(c(), c(), c(), c(), c(), c(), c(), c());
                    break;
                case 2:
                    targets.Add(CircularSolid{CircularForm::WholeCurve, c(), c(), r, pick({1.0, 2.0}), 0, 0, 0});
                    break;
                default:
                    targets.Add(RingSolid{run % 2 == 0 ? RingForm::SameFlatness : RingForm::EvenBand, c(), c(), r, 1, 0,
                                          0, 0, 0.25});
                    break;
            }
        }
        const SolidBox expected = KindAfterKind(targets.list);
        const SolidBox box = BoxOfTargets(targets.list);
        ASSERT_EQ(box.empty, expected.empty);
        EXPECT_TRUE(SameBits(box.MinWx, expected.MinWx) && SameBits(box.MinWy, expected.MinWy) &&
                    SameBits(box.MaxWx, expected.MaxWx) && SameBits(box.MaxWy, expected.MaxWy));
    }
}

TEST(SolidBox, HatchTargetsWorkOutTheirBoxOnce) {
    const Targets targets = Targets().Triangle(0, 0, 10, 0, 0, 10).Triangle(20, -3, 25, 0, 21, 4);
    EXPECT_EQ(targets.Build().Box(), BoxOfTargets(targets.list));
}

}  // namespace
}  // namespace hatsol::hatch
