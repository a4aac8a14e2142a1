#pragma once

// The answer of an analytic inside test against the chord polygon of a curved solid, which PointInPolygon would
// otherwise have to give by its summed angles.

namespace hatsol::hatch {

// What an analytic test can tell for certain: Unsure leaves the answer to PointInPolygon.
enum class CurveSide { Unsure, Inside, Outside };

}  // namespace hatsol::hatch
