// Where every selected entity went: the "hd" at the start of a result deletes the whole selection, so each entity
// must come back in the written-back part, be one of the solids the hatch converts, or be geometry that no record
// can hold.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "app/run/converted_solids.h"
#include "checks.h"
#include "jww/entity_geometry.h"
#include "jww/entity_kinds.h"

namespace hatsol::fuzz {

namespace {

// By kind code, for messages.
constexpr std::array<const char*, jww::kEntityKinds.size()> kKindNames{"lines",
                                                                       "circles",
                                                                       "arcs",
                                                                       "texts",
                                                                       "points",
                                                                       "marks",
                                                                       "dimensions",
                                                                       "blocks",
                                                                       "linear solids",
                                                                       "triangles",
                                                                       "quadrangles",
                                                                       "circular solids",
                                                                       "drawn circular solids",
                                                                       "ring sectors (so)",
                                                                       "ring sectors (sg)"};

// Indexes a drawing's list with the int32_t numbers that selection entries and counters carry,
// converting them to the size_t index the list takes.
template <typename T>
const T& At(const jww::BlockList<T>& list, int32_t i) {
    return list[static_cast<std::size_t>(i)];
}

// The entity at a selection position has geometry that its record writer leaves out on purpose (two ends in one
// point, no radius or flatness, a text without direction or characters, a form code the format lacks). Such an
// entity is invisible in Jw_cad; "hd" deletes it and nothing takes its place.
bool HasNoRecord(const jww::TJGdata& JG, const jww::TJwwEntNo& entry) {
    // The kinds not listed here (points, marks, blocks and the solids other than linear and drawn
    // circular ones) always count as having a record.
    switch (entry.yn) {
        case jww::kKindLine: {
            const jww::TJwwEntLine& e = At(JG.EntLine, entry.no);
            return jww::PointsCoincide(e.x1, e.y1, e.x2, e.y2);
        }
        case jww::kKindCircle:
            // A circle whose radius is at or below kDegenerate counts as having no record, even
            // though its centre is valid.
            return At(JG.EntCirc, entry.no).cr <= jww::kDegenerate;
        case jww::kKindArc: {
            const jww::TJwwEntArc& e = At(JG.EntArc, entry.no);
            return jww::CircularDegenerate(e.cr, e.he);
        }
        case jww::kKindText: {
            const jww::TJwwEntText& e = At(JG.EntText, entry.no);
            return jww::IsZeroVector(e.x2, e.y2) || jww::IsBlankText(e.st);
        }
        case jww::kKindDim: {
            const jww::TJwwEntDim& e = At(JG.EntDim, entry.no);
            return jww::PointsCoincide(e.lin.x1, e.lin.y1, e.lin.x2, e.lin.y2) || jww::IsZeroVector(e.txt.x2, e.txt.y2);
        }
        case jww::kKindSld2: {
            const jww::TJwwEntSld2& e = At(JG.EntSld2, entry.no);
            return jww::PointsCoincide(e.x1, e.y1, e.x2, e.y2);
        }
        case jww::kKindSldE: {
            const jww::TJwwEntSldC& e = At(JG.EntSldE, entry.no);
            // Only flatness codes 0 and 100 count as writable, so a drawn circular solid with fl
            // 50 lands in withoutRecord, not in kept.
            return jww::CircularDegenerate(e.cr, e.he) || (e.fl != 0 && e.fl != 100);
        }
        default:
            return false;
    }
}

// The line counts of the curves, by ascending curve number, leaving out curves with none.
std::vector<int32_t> CurveSizes(const std::map<int32_t, int32_t>& linesByCurve) {
    // The map keeps curves in ascending number order, so the sizes are compared in that order
    // whatever numbers the curves carry. For example, selected {3: 2, 7: 1} and read back {1: 2,
    // 2: 1} both give (2 1) and match.
    std::vector<int32_t> sizes;
    for (const auto& [curve, lines] : linesByCurve) {
        if (lines > 0) sizes.push_back(lines);
    }
    return sizes;
}

// Formats the sizes for messages: {2, 1} gives "(2 1)" and an empty list gives "()".
std::string Join(const std::vector<int32_t>& values) {
    std::string text;
    for (const int32_t v : values) {
        if (!text.empty()) text += ' ';
        text += std::to_string(v);
    }
    return "(" + text + ")";
}

}  // namespace

// Returns the first mismatch found as a message, or an empty string when the written-back drawing
// accounts for every selected entity. It walks the selection once to count what should come back
// by kind and by curve, then compares those counts with what back holds.
std::string WriteBackFault(const jww::TJGdata& JG, const jww::TJGdata& back) {
    std::array<int32_t, jww::kEntityKinds.size()> kept{};
    std::array<int32_t, jww::kEntityKinds.size()> withoutRecord{};
    std::map<int32_t, int32_t> selectedCurves;
    int32_t converted = 0;
    for (int32_t k = 0; k < JG.EntN; ++k) {
        const jww::TJwwEntNo& entry = At(JG.EntNo, k);
        const jww::EntityKind* kind = jww::FindEntityKind(entry.yn);
        // This return also keeps kKindNames[entry.yn - 1] from being indexed with a code that
        // names no kind.
        if (kind == nullptr) return "selection entry " + std::to_string(k) + " names no kind";
        const bool hatched = app::ConvertedSolidAt(JG, k).has_value();
        // The hatch's own answer (ConvertedSolidAt) must agree with the kind's fate. A mismatch
        // means a solid was converted that should not have been, or one was skipped.
        if (hatched != (kind->fate == jww::KindFate::Hatched)) {
            return "selection entry " + std::to_string(k) + " of the " + kKindNames[entry.yn - 1] +
                   (hatched ? " is hatched though its kind is not" : " is not hatched though its kind is");
        }
        converted += hatched ? 1 : 0;
        // Only written-back kinds are counted in kept. For every other kind, kept stays 0, so back
        // must hold none of them.
        if (kind->fate != jww::KindFate::WrittenBack) continue;
        const auto index = static_cast<std::size_t>(entry.yn - 1);
        // Degenerate entities are tallied only for the message. They stay out of kept because back
        // cannot contain them.
        if (HasNoRecord(JG, entry)) {
            ++withoutRecord[index];
            continue;
        }
        ++kept[index];
        // A line whose CrvNo is above 0 belongs to a curve, so the lines are tallied per curve
        // number.
        if (entry.yn == jww::kKindLine && At(JG.EntLine, entry.no).CrvNo > 0) {
            ++selectedCurves[At(JG.EntLine, entry.no).CrvNo];
        }
    }
    // Every solid of a hatched kind in the drawing must have been met as a hatched selection
    // entry.
    if (converted != jww::CountOfFate(JG, jww::KindFate::Hatched)) {
        return std::to_string(converted) + " solids are hatched of " +
               std::to_string(jww::CountOfFate(JG, jww::KindFate::Hatched)) + " of the hatched kinds";
    }
    for (const jww::EntityKind& kind : jww::kEntityKinds) {
        const auto index = static_cast<std::size_t>(kind.yn - 1);
        // For example, with 3 selected lines of which one has no length, kept is 2, so back must
        // hold exactly 2 lines.
        if (back.*kind.count != kept[index]) {
            return std::to_string(JG.*kind.count) + " selected " + kKindNames[index] + " (" +
                   std::to_string(withoutRecord[index]) + " without a record, " +
                   (kind.fate == jww::KindFate::WrittenBack ? "the rest written back" : "none written back") +
                   ") read back as " + std::to_string(back.*kind.count);
        }
    }
    // Curve sizes are tallied over every line that was read back, not only the selected ones.
    std::map<int32_t, int32_t> backCurves;
    for (int32_t i = 0; i < back.EntLineN; ++i) {
        if (At(back.EntLine, i).CrvNo > 0) ++backCurves[At(back.EntLine, i).CrvNo];
    }
    const std::vector<int32_t> selected = CurveSizes(selectedCurves);
    const std::vector<int32_t> written = CurveSizes(backCurves);
    // A curve broken into loose lines drops its size from the list, and two one-line curves merged
    // into one turn (1 1) into (2). Both cases therefore fail here even though the line counts
    // agree.
    if (selected != written) {
        return "curves of " + Join(selected) + " lines read back as curves of " + Join(written) + " lines";
    }
    return {};
}

}  // namespace hatsol::fuzz
