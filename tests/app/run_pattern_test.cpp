// The pattern of a run from its values: the groups of lines and the cross hatch become families, which the engine
// sweeps one after the other.
#include "app/run/run_pattern.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>

#include "jww/jgdata.h"

namespace hatsol::app {
namespace {

constexpr double kPi = std::numbers::pi;

// For every group and cross hatch setting: a family per line of a group and direction, the angle's before the cross
// angle's, all at the run's spacing; the first member of a group through indicated point 1, member k beside it, k gaps
// to the left of the direction and not moved along it.
TEST(MakeHatchPattern, OneFamilyPerLineOfAGroupAndDirection) {
    struct Case {
        const char* name;
        int32_t lines;
        double gap;
        bool cross;
        int32_t families;
    };
    const Case cases[] = {
        {"Single", 1, 0.5, false, 1},  {"Pair", 2, 0.3, false, 2},          {"Triple", 3, 0.12, false, 3},
        {"Cross", 1, 0.5, true, 2},    {"CrossPair", 2, 0.3, true, 4},      {"WideGapCrossTriple", 3, 2.7, true, 6},
        {"NoLines", 0, 0.5, false, 1}, {"NegativeLines", -2, 0.5, true, 2},
    };
    jww::TJGdata JG;
    JG.IPoints[1].flg = true;
    JG.IPoints[1].x = 12.5;
    JG.IPoints[1].y = -3.25;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HatchSettings settings;
        settings.Spacing = 1.7;
        settings.Angle = 0.3;
        settings.CrossAngle = 0.3 + kPi / 2;
        settings.Lines = c.lines;
        settings.Gap = c.gap;
        settings.Cross = c.cross;
        const hatch::HatchPattern pattern = MakeHatchPattern(JG, settings);
        ASSERT_EQ(static_cast<int32_t>(pattern.families.size()), c.families);
        const int32_t members = c.cross ? c.families / 2 : c.families;
        for (int32_t f = 0; f < c.families; ++f) {
            SCOPED_TRACE(f);
            const hatch::LineFamily& family = pattern.families[static_cast<std::size_t>(f)];
            const int32_t k = f % members;
            EXPECT_EQ(family.angle, f < members ? settings.Angle : settings.CrossAngle);
            EXPECT_EQ(family.spacing, settings.Spacing);
            const double dx = family.through.x - JG.IPoints[1].x;
            const double dy = family.through.y - JG.IPoints[1].y;
            EXPECT_NEAR(dx * std::cos(family.angle) + dy * std::sin(family.angle), 0.0, 1e-12) << "not moved along";
            EXPECT_NEAR(-dx * std::sin(family.angle) + dy * std::cos(family.angle), k * c.gap, 1e-12) << "k gaps left";
            if (k == 0) {
                EXPECT_EQ(family.through.x, JG.IPoints[1].x);
                EXPECT_EQ(family.through.y, JG.IPoints[1].y);
            }
        }
    }
}

}  // namespace
}  // namespace hatsol::app
