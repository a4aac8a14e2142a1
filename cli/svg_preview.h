#pragma once

// A picture of a run for the user to look at before applying it: the selected solids, lightly transparent in their
// display colours, the hatch lines drawn over them, and the entities that stay in grey beneath.

#include <string>

#include "app/preview_scene.h"

namespace hatsol::cli {

// The whole SVG document of the scene: y points up, the view is fitted to the scene's box with a margin, rings
// show their holes, and solids and lines of one colour share one group so that drawings with thousands of solids
// stay light. When the scene left something out, a description says so.
std::string MakeSvgPreview(const app::PreviewScene& scene);

}  // namespace hatsol::cli
