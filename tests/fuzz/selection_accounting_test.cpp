// The accounting of the selection must name a lost entity and let pass what the format cannot hold.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "checks.h"
#include "jww/jgdata.h"
#include "tests/temp_folder.h"

namespace hatsol::fuzz {
namespace {

// The EXPECT marks the case as failed when the text cannot be read, but the drawing is still
// returned. Each call rewrites drawing.txt after the previous drawing has already been read.
jww::TJGdata Drawing(const testing::TempFolder& folder, std::string_view text) {
    jww::TJGdata JG;
    EXPECT_TRUE(JG.OpenTempFile(folder.Write("drawing.txt", text)));
    return JG;
}

TEST(WriteBackFault, NamesWhatTheWrittenBackPartLost) {
    struct Case {
        const char* name;
        std::string_view selection;
        std::string_view writtenBack;
        bool lost;
    };
    // kCurve is one curve made of two lines, which read back gives curve sizes (2).
    constexpr std::string_view kCurve = "pl\n0 0 1 0\n1 0 1 1\n#\n";
    // Triangles are a hatched kind, so any triangle in the written-back part is counted as a loss.
    // Circles and arcs are separate kinds, so the circle case fails on its circle count.
    const Case cases[] = {
        {"LineWrittenBack", "0 0 10 0\n", "0 0 10 0\n", false},
        {"LineLost", "0 0 10 0\n", "", true},
        {"LineOfNoLengthHasNoRecord", "0 0 0 0\n", "", false},
        {"TextWithoutCharactersHasNoRecord", "ch 0 0 1 0 \"\n", "", false},
        {"CurveWrittenBackWhole", kCurve, kCurve, false},
        {"CurveBrokenIntoLooseLines", kCurve, "0 0 1 0\n1 0 1 1\n", true},
        {"TwoCurvesMergedIntoOne", "pl\n0 0 1 0\n#\npl\n1 0 1 1\n#\n", kCurve, true},
        {"CircleComingBackAsAnArc", "ci 0 0 5\n", "ci 0 0 5 0 360 1 0\n", true},
        {"TriangleHatchedAndNotWrittenBack", "sl 0 0 10 0 0 10\n", "", false},
        {"TriangleWrittenBackAsWell", "sl 0 0 10 0 0 10\n", "sl 0 0 10 0 0 10\n", true},
        {"DrawnCircularSolidWrittenBack", "se 0 0 5 1 0 0 1 100\n", "se 0 0 5 1 0 0 1 100\n", false},
        {"DrawnCircularSolidLost", "se 0 0 5 1 0 0 1 100\n", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh folder, so no case reads another case's files.
        const testing::TempFolder folder;
        const jww::TJGdata selection = Drawing(folder, c.selection);
        const jww::TJGdata back = Drawing(folder, c.writtenBack);
        // The second call to WriteBackFault only builds the message that is shown when the
        // expectation fails.
        EXPECT_EQ(WriteBackFault(selection, back).empty(), !c.lost) << WriteBackFault(selection, back);
    }
}

}  // namespace
}  // namespace hatsol::fuzz
