#pragma once

// How a preview scene looks, the same in the CLI's SVG and in the Windows preview window: how the scene is fitted
// into its picture, and the colours, strengths and sizes it is drawn with. Sizes are pixels of the picture.

#include <cstdint>

namespace hatsol::app {

// Share of the picture's larger side kept free around the fitted scene.
inline constexpr double kPreviewMarginShare = 0.04;
// The least extent each side of the scene's box is fitted with, so that a box that is only a line still gets a
// finite scale.
inline constexpr double kMinPreviewExtent = 1e-9;

// The sheet under everything: white, as Jw_cad's paper.
inline constexpr int32_t kSheetRgb = 0xFFFFFF;
// Solids are filled with their colour thinned over the sheet by this strength (see ThinnedRgb), so that hatch lines
// of the same colour stay visible on them.
inline constexpr double kSolidFillStrength = 0.3;
// Outlines of the solids, and the solids that are only a segment, are their colour thinned by this strength: between
// the fill and the hatch lines, which keep the full colour.
inline constexpr double kSolidOutlineStrength = 0.6;

inline constexpr double kHatchLineWidth = 1.0;
inline constexpr double kSegmentSolidWidth = 2.0;
// Half the size of the cross that marks a text's base point or a point.
inline constexpr double kContextMarkHalf = 3.0;

}  // namespace hatsol::app
