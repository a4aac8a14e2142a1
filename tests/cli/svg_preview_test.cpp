// The SVG preview as a streamed scene writes it, on scenes built from small drawings.

#include "cli/svg_preview.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "app/preview/preview_scene.h"
#include "tests/app/exchange_fixture.h"

namespace hatsol::cli {
namespace {

using app::testing::LoadExchangeText;
using hatsol::testing::TempFolder;

constexpr char kTriangle[] = "lc1\nsl 0 0 10 0 0 10\n";

struct Document {
    std::string text;
    app::StreamedScene scene;
};

// The preview of the drawing at the given spacing, its hatch cut after maxPieces, finished with resultPieces as the
// result's count; path data is held up to heldBytes.
Document PreviewOf(const std::string& drawing, double spacing, int64_t maxPieces, int64_t resultPieces,
                   std::size_t heldBytes = kSvgHeldBytes) {
    TempFolder folder;
    jww::TJGdata JG;
    LoadExchangeText(JG, folder, drawing);
    app::HatchSettings settings;
    settings.Spacing = spacing;
    settings.HatchCol = 2;
    Document document;
    SvgPreviewWriter svg(
        [&document](std::string_view bytes) {
            document.text += bytes;
            return true;
        },
        heldBytes);
    document.scene = app::StreamPreviewScene(JG, settings, {maxPieces, nullptr}, svg);
    EXPECT_TRUE(svg.Finish(document.scene, resultPieces));
    return document;
}

std::vector<std::string> Matches(const std::string& text, const std::string& pattern) {
    std::vector<std::string> found;
    const std::regex expression(pattern);
    for (auto it = std::sregex_iterator(text.begin(), text.end(), expression); it != std::sregex_iterator(); ++it) {
        found.push_back((*it)[1].str());
    }
    return found;
}

TEST(SvgPreview, NotesInThePictureSayWhatItLeavesOut) {
    constexpr char kLeftOutNote[] = "1 entities or pieces with numbers too large to draw are left out.";
    struct Case {
        const char* name;
        std::string drawing;
        double spacing;
        int64_t maxPieces;
        std::vector<std::string> notes;
    };
    const Case cases[] = {
        {"Complete", kTriangle, 1.0, app::kDefaultMaxPieces, {}},
        {"Cut",
         kTriangle,
         1.0,
         3,
         {"Hatch cut at 3 of 1,234,567 pieces: the preview shows the first ones; the result holds them all."}},
        {"LeftOut", std::string(kTriangle) + "ci 0 0 1e308\n", 1.0, app::kDefaultMaxPieces, {kLeftOutNote}},
        {"NotRunAndLeftOut",
         "lc1\nsl 0 0 1000000 0 0 1000000\nci 0 0 1e308\n",
         0.01,
         app::kDefaultMaxPieces,
         {"The hatch could not be computed with these settings.", kLeftOutNote}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string svg = PreviewOf(c.drawing, c.spacing, c.maxPieces, 1'234'567).text;
        ASSERT_TRUE(svg.ends_with("</svg>\n")) << svg;
        EXPECT_EQ(Matches(svg, "<text [^>]*>([^<]*)</text>"), c.notes) << svg;
        const std::vector<std::string> descriptions = Matches(svg, "<desc>([^<]*)</desc>");
        if (c.notes.empty()) {
            EXPECT_TRUE(descriptions.empty());
        } else {
            std::string joined = c.notes.front();
            if (c.notes.size() > 1) joined += " " + c.notes[1];
            EXPECT_EQ(descriptions, std::vector<std::string>{joined});
            // Over everything else: after the hatch.
            EXPECT_GT(svg.find("<text"), svg.rfind("</g>"));
        }
        const std::size_t hatch = svg.find("<g id=\"hatch\"");
        ASSERT_NE(hatch, std::string::npos);
        const std::string hatchGroup = svg.substr(hatch, svg.find("</g>", hatch) - hatch);
        const auto moves = std::count(hatchGroup.begin(), hatchGroup.end(), 'M');
        if (c.maxPieces == 3) {
            EXPECT_EQ(moves, 3);
        } else if (c.spacing == 1.0) {
            EXPECT_GT(moves, 3);
        }
    }
}

// What a document draws, whatever its grouping: each solid's path with the attributes of its group, in sorted
// order; and the path data of every other kind of path (by its attributes) in the order it is drawn.
struct Drawn {
    std::vector<std::string> solids;
    std::map<std::string, std::string> strokes;
    bool operator==(const Drawn&) const = default;
};

Drawn DrawnBy(const std::string& svg) {
    Drawn drawn;
    const std::regex token(R"((<g fill[^>]*>)|(</g>)|<path ([^>]*)d="([^"]*)\"/>)");
    std::string group;
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), token); it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        if (m[1].matched) {
            group = m[1].str();
        } else if (m[2].matched) {
            group.clear();
        } else if (m[3].length() == 0) {
            drawn.solids.push_back(group + m[4].str());
        } else {
            drawn.strokes[m[3].str()] += m[4].str();
        }
    }
    std::sort(drawn.solids.begin(), drawn.solids.end());
    return drawn;
}

// Held path data written out in small shares gives more groups, each solid still whole with its hole, and draws the
// same paths as one share.
TEST(SvgPreview, HeldPathDataWrittenInSharesDrawsTheSame) {
    const std::string drawing =
        "lc3\nso 0 0 2 1 0 0 0 1\nlc5\n0 0 5 5\nch 1 1 1 0 \"ab\nsl -3 -3 -1 -3 -1 -1\nse 5 5 1 1 0 0 0 100\n"
        "lc3\nsl 3 -3 4 -3 4 -2\nlc2\nsl 6 -3 8 -3\n";
    const std::string whole = PreviewOf(drawing, 0.3, app::kDefaultMaxPieces, 0).text;
    const std::string shared = PreviewOf(drawing, 0.3, app::kDefaultMaxPieces, 0, 200).text;
    EXPECT_EQ(DrawnBy(shared), DrawnBy(whole));
    const Drawn drawn = DrawnBy(whole);
    EXPECT_EQ(drawn.solids.size(), 4u);   // the ring, with its hole, and three other closed solids
    EXPECT_EQ(drawn.strokes.size(), 4u);  // the context, the segment solid, the hatch in two colours
    for (const char* part : {"<g fill", "<path stroke"}) {
        SCOPED_TRACE(part);
        EXPECT_GT(Matches(shared, std::string("(") + part + ")").size(),
                  Matches(whole, std::string("(") + part + ")").size());
    }
}

TEST(SvgPreview, AFailedWriteStopsTheWriting) {
    TempFolder folder;
    jww::TJGdata JG;
    LoadExchangeText(JG, folder, kTriangle);
    int writes = 0;
    SvgPreviewWriter svg([&writes](std::string_view) {
        ++writes;
        return false;
    });
    const app::StreamedScene scene = app::StreamPreviewScene(JG, app::HatchSettings{}, {}, svg);
    EXPECT_FALSE(svg.Flush());
    EXPECT_FALSE(svg.Finish(scene, 0));
    EXPECT_EQ(writes, 1);
}

}  // namespace
}  // namespace hatsol::cli
