#include "util/crmath.h"

#include <cmath>

// Temporary: forwards to the C library until the correctly rounded evaluation lands.
namespace hatsol::crmath {

double sin(double x) { return std::sin(x); }
double cos(double x) { return std::cos(x); }
double atan2(double y, double x) { return std::atan2(y, x); }
double acos(double x) { return std::acos(x); }

}  // namespace hatsol::crmath
