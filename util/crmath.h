#pragma once

// Correctly rounded elementary functions (round to nearest, ties to even).
//
// The C libraries disagree in the last bit of sin, cos, atan2 and acos, and the
// last bit decides printed digits and tolerance decisions in the hatch geometry.
// These versions return the double nearest to the exact result on every platform,
// so every build writes the same bytes. They use IEEE + - * / and sqrt only.
namespace hatsol::crmath {

// Sine of x (radians). NaN and infinities give NaN; sin(-0) = -0.
double sin(double x);

// Cosine of x (radians). NaN and infinities give NaN.
double cos(double x);

// Sine and cosine of the same argument.
struct SinCos {
    double sin;
    double cos;
};

// sin(x) and cos(x), bit for bit, in one call: the argument is reduced once and
// the table look-up and series work are shared, about a third cheaper than two calls.
SinCos sincos(double x);

// Angle of the point (x, y) in (-pi, pi], with the C library's rules for signed
// zeros, infinities and NaN.
double atan2(double y, double x);

// Arc cosine of x in [0, pi]; NaN outside [-1, 1].
double acos(double x);

}  // namespace hatsol::crmath
