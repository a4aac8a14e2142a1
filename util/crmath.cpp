#include "util/crmath.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

// How the four functions get the last bit right:
//
// 1. A fast evaluation in double-double arithmetic (about 2^-71 relative error):
//    sin/cos reduce x by pi/2 (three exact 33-bit parts and a tail for |x| < 1e6,
//    the bits of 2/pi beyond), then split the remainder r = a + b with a = i/512
//    from a table of sin a, cos a and a short series in |b| <= 2^-10. atan uses
//    atan(p/q) = atan c + atan((p - c q) / (q + c p)) with c = i/512 near p/q.
//    acos uses pi/2 -+ asin|x| for |x| < 1/2 and 2 asin(sqrt t), t = (1 - |x|)/2,
//    beyond, both from Taylor polynomials around grid points i/512.
// 2. A rounding test: if the result plus or minus a safe error bound rounds to
//    the same double, that double is the correctly rounded result.
// 3. Otherwise (about one call in ten thousand) a precise evaluation in 288-bit
//    fixed point with Taylor series, whose error is far below the distance of any
//    double-precision result to a rounding boundary.
//
// Only IEEE + - * / and sqrt are used, each correctly rounded, so the results do
// not depend on the compiler, the C library or the platform (given
// -ffp-contract=off and SSE2 doubles).
namespace hatsol::crmath {
namespace {

// ---------------------------------------------------------------------------
// Double-double arithmetic: an unevaluated sum hi + lo with |lo| <= ulp(hi)/2.

struct DD {
    double hi;
    double lo;
};

struct SinCosEntry {
    double sinHi;
    double sinLo;
    double cosHi;
    double cosLo;
};

// Taylor coefficients of a function around a grid point: v0 and v1 as
// double-double (v1Hi with 26 significant bits), v2 .. v7 as doubles.
struct AcosEntry {
    double v0Hi;
    double v0Lo;
    double v1Hi;
    double v1Lo;
    std::array<double, 6> v;
};

// Fixed point: w[0] is the integer part, w[1..9] 288 bits of fraction.
constexpr int kFixedWords = 10;
struct Fixed {
    std::array<std::uint32_t, kFixedWords> w{};
};

#include "util/crmath_constants.inc"

// Exact sum: s + e == a + b.
inline DD TwoSum(double a, double b) {
    const double s = a + b;
    const double bv = s - a;
    const double av = s - bv;
    return {s, (a - av) + (b - bv)};
}

// Exact sum when |a| >= |b| (or a == 0).
inline DD FastTwoSum(double a, double b) {
    const double s = a + b;
    return {s, b - (s - a)};
}

// Veltkamp split: a == hi + lo, each with at most 26 significant bits.
inline void Split(double a, double& hi, double& lo) {
    const double t = 134217729.0 * a;  // 2^27 + 1
    hi = t - (t - a);
    lo = a - hi;
}

// Exact product (Dekker): p + e == a * b, barring overflow and underflow.
inline DD TwoProd(double a, double b) {
    const double p = a * b;
    double ah = 0.0;
    double al = 0.0;
    double bh = 0.0;
    double bl = 0.0;
    Split(a, ah, al);
    Split(b, bh, bl);
    const double e = ((ah * bh - p) + ah * bl + al * bh) + al * bl;
    return {p, e};
}

// (ah + al) / (bh + bl) with about 2^-103 relative error. One division: the
// remainder a - q1 b is formed to 2^-105 relative for any q1 within a few ulps of
// the quotient, so q1 may come from the reciprocal.
inline DD DivDD(double ah, double al, double bh, double bl) {
    const double inv = 1.0 / bh;
    const double q1 = ah * inv;
    const DD p = TwoProd(q1, bh);
    const double r = (((ah - p.hi) - p.lo) + al) - q1 * bl;
    return FastTwoSum(q1, r * inv);
}

// a - b for double-double values without cancellation.
inline DD SubDD(DD a, DD b) {
    const DD s = TwoSum(a.hi, -b.hi);
    return FastTwoSum(s.hi, (s.lo + a.lo) - b.lo);
}

// The rounding test: returns true and the rounded value when every number within
// err of r.hi + r.lo rounds to the same double. Rounding is monotonic, so checking
// the two ends is enough.
inline bool RoundsSafely(DD r, double err, double& out) {
    const double up = r.hi + (r.lo + err);
    const double down = r.hi + (r.lo - err);
    out = up;
    return up == down;
}

inline double Abs(double x) { return x < 0.0 ? -x : x; }

inline bool SignBit(double x) { return (std::bit_cast<std::uint64_t>(x) >> 63) != 0; }

constexpr double kInf = std::numeric_limits<double>::infinity();

// x * 2^n for |n| <= 1000, exact whenever the result is a normal number.
inline double PowerOfTwo(int n) { return std::bit_cast<double>(static_cast<std::uint64_t>(n + 1023) << 52); }

inline double Scale(double x, int n) {
    while (n > 1000) {
        x *= PowerOfTwo(1000);
        n -= 1000;
    }
    while (n < -1000) {
        x *= PowerOfTwo(-1000);
        n += 1000;
    }
    if (n < -1022) {
        // 2^n itself would be subnormal; split so each step is a normal scale.
        return (x * PowerOfTwo(n + 600)) * PowerOfTwo(-600);
    }
    return x * PowerOfTwo(n);
}

// Rounds to the nearest integer (ties to even) for |v| < 2^51.
inline double NearestInteger(double v) {
    constexpr double kShifter = 0x1.8p52;
    return (v + kShifter) - kShifter;
}

// Finite positive x as m * 2^e with 2^52 <= m < 2^53 (subnormals normalised).
struct Decomposed {
    std::uint64_t mantissa;
    int exponent;
};

inline Decomposed Decompose(double x) {
    const auto bits = std::bit_cast<std::uint64_t>(x);
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    std::uint64_t m = bits & ((std::uint64_t{1} << 52) - 1);
    if (biased == 0) {
        int e = -1074;
        while ((m & (std::uint64_t{1} << 52)) == 0) {
            m <<= 1;
            --e;
        }
        return {m, e};
    }
    return {m | (std::uint64_t{1} << 52), biased - 1075};
}

// ---------------------------------------------------------------------------
// Fixed-point arithmetic for the precise evaluation (non-negative values).

bool IsZero(const Fixed& a) {
    for (const std::uint32_t word : a.w) {
        if (word != 0) {
            return false;
        }
    }
    return true;
}

bool Less(const Fixed& a, const Fixed& b) {
    for (int i = 0; i < kFixedWords; ++i) {
        if (a.w[i] != b.w[i]) {
            return a.w[i] < b.w[i];
        }
    }
    return false;
}

Fixed Add(const Fixed& a, const Fixed& b) {
    Fixed r;
    std::uint64_t carry = 0;
    for (int i = kFixedWords - 1; i >= 0; --i) {
        const std::uint64_t s = std::uint64_t{a.w[i]} + b.w[i] + carry;
        r.w[i] = static_cast<std::uint32_t>(s);
        carry = s >> 32;
    }
    return r;
}

// a - b, requires a >= b.
Fixed Sub(const Fixed& a, const Fixed& b) {
    Fixed r;
    std::int64_t borrow = 0;
    for (int i = kFixedWords - 1; i >= 0; --i) {
        std::int64_t d = std::int64_t{a.w[i]} - b.w[i] - borrow;
        borrow = d < 0 ? 1 : 0;
        if (d < 0) {
            d += std::int64_t{1} << 32;
        }
        r.w[i] = static_cast<std::uint32_t>(d);
    }
    return r;
}

// Product truncated to 288 fraction bits; the integer part must stay below 2^32.
Fixed Mul(const Fixed& a, const Fixed& b) {
    // acc[k] collects 32-bit pieces of weight 2^(-32k); index 0 is the integer word.
    std::array<std::uint64_t, 2 * kFixedWords> acc{};
    for (int i = 0; i < kFixedWords; ++i) {
        if (a.w[i] == 0) {
            continue;
        }
        for (int j = 0; j < kFixedWords; ++j) {
            const std::uint64_t p = std::uint64_t{a.w[i]} * b.w[j];
            acc[i + j] += p & 0xFFFFFFFFu;
            if (i + j > 0) {
                acc[i + j - 1] += p >> 32;
            }
        }
    }
    Fixed r;
    std::uint64_t carry = 0;
    for (int k = 2 * kFixedWords - 1; k >= 0; --k) {
        const std::uint64_t s = acc[k] + carry;
        if (k < kFixedWords) {
            r.w[k] = static_cast<std::uint32_t>(s);
        }
        carry = s >> 32;
    }
    return r;
}

Fixed DivSmall(const Fixed& a, std::uint32_t d) {
    Fixed r;
    std::uint64_t rem = 0;
    for (int i = 0; i < kFixedWords; ++i) {
        const std::uint64_t cur = (rem << 32) | a.w[i];
        r.w[i] = static_cast<std::uint32_t>(cur / d);
        rem = cur % d;
    }
    return r;
}

// Adds the 64-bit value v * 2^(-shift) into r, dropping bits below 2^-288.
void AddBits(Fixed& r, std::uint64_t v, int shift) {
    // Bit position counted from the top of word 0: the value of bit p (0 = 2^31).
    Fixed t;
    for (int b = 0; b < 64; ++b) {
        if (((v >> b) & 1u) == 0) {
            continue;
        }
        const int weight = b - shift;  // bit b of v has weight 2^(b - shift)
        const int pos = 31 - weight;   // position from the top of word 0
        if (pos < 0 || pos >= 32 * kFixedWords) {
            continue;
        }
        t.w[pos / 32] |= std::uint32_t{1} << (31 - pos % 32);
    }
    r = Add(r, t);
}

// |x| in fixed point (exact for 2^-235 <= |x| < 2^32, truncated below 2^-288).
Fixed FromDouble(double x) {
    Fixed r;
    if (x == 0.0) {
        return r;
    }
    const Decomposed d = Decompose(Abs(x));
    AddBits(r, d.mantissa, -d.exponent);
    return r;
}

Fixed FromInt(std::uint32_t v) {
    Fixed r;
    r.w[0] = v;
    return r;
}

// The double nearest to the fixed-point value (ties cannot occur for the values
// rounded here; they are irrational), negated when negative is set.
double ToDouble(const Fixed& a, bool negative) {
    int first = -1;
    for (int i = 0; i < 32 * kFixedWords; ++i) {
        if ((a.w[i / 32] >> (31 - i % 32)) & 1u) {
            first = i;
            break;
        }
    }
    if (first < 0) {
        return negative ? -0.0 : 0.0;
    }
    std::uint64_t m = 0;
    for (int i = first; i < first + 53; ++i) {
        const int bit = i < 32 * kFixedWords ? static_cast<int>((a.w[i / 32] >> (31 - i % 32)) & 1u) : 0;
        m = (m << 1) | static_cast<std::uint64_t>(bit);
    }
    const int roundPos = first + 53;
    bool roundBit = false;
    bool sticky = false;
    if (roundPos < 32 * kFixedWords) {
        roundBit = ((a.w[roundPos / 32] >> (31 - roundPos % 32)) & 1u) != 0;
        for (int i = roundPos + 1; i < 32 * kFixedWords && !sticky; ++i) {
            sticky = ((a.w[i / 32] >> (31 - i % 32)) & 1u) != 0;
        }
    }
    if (roundBit && (sticky || (m & 1u) != 0)) {
        ++m;
    }
    // The leading bit sits at position first, i.e. weight 2^(31 - first).
    const double v = Scale(static_cast<double>(m), 31 - first - 52);
    return negative ? -v : v;
}

// A signed fixed-point value.
struct Signed {
    Fixed mag;
    bool negative = false;
};

Signed AddSigned(const Signed& a, const Signed& b) {
    if (a.negative == b.negative) {
        return {Add(a.mag, b.mag), a.negative};
    }
    if (Less(a.mag, b.mag)) {
        return {Sub(b.mag, a.mag), b.negative};
    }
    return {Sub(a.mag, b.mag), a.negative};
}

// 1/b for 1/2 <= b <= 2 by Newton's iteration from the double estimate.
Fixed Reciprocal(const Fixed& b) {
    const Fixed one = FromInt(1);
    Fixed y = FromDouble(1.0 / ToDouble(b, false));
    for (int i = 0; i < 4; ++i) {
        const Fixed p = Mul(b, y);
        if (Less(p, one)) {
            y = Add(y, Mul(y, Sub(one, p)));
        } else {
            y = Sub(y, Mul(y, Sub(p, one)));
        }
    }
    return y;
}

// sqrt(w) for 2^-60 <= w <= 1 by Newton's iteration on 1/sqrt(w).
Fixed SquareRoot(const Fixed& w) {
    const Fixed one = FromInt(1);
    const double wd = ToDouble(w, false);
    Fixed z = FromDouble(1.0 / std::sqrt(wd));
    for (int i = 0; i < 4; ++i) {
        // z <- z + z (1 - w z^2) / 2
        const Fixed p = Mul(Mul(w, z), z);  // w z first: z alone may be near 2^27
        if (Less(p, one)) {
            z = Add(z, DivSmall(Mul(z, Sub(one, p)), 2));
        } else {
            z = Sub(z, DivSmall(Mul(z, Sub(p, one)), 2));
        }
    }
    return Mul(w, z);
}

// ---------------------------------------------------------------------------
// Reduction by pi/2.

struct Reduced {
    int quadrant;  // k mod 4
    DD r;          // x - k pi/2
};

// Payne-Hanek: the 53-bit mantissa m of x = m * 2^e times the words of 2/pi
// that matter. Earlier words only add multiples of 4 to x * 2/pi; the words after
// the window add less than 2^(53 - s). Then x * 2/pi (mod 4) == a * 2^-s.
template <int kWindow>
struct TwoOverPiProduct {
    std::array<std::uint32_t, kWindow + 2> a{};  // little-endian 32-bit words
    int s = 0;

    std::uint64_t Word(int i) const { return i >= 0 && i < kWindow + 2 ? a[i] : 0; }
    // Bits pos .. pos + 63 of the product (zeros outside it).
    std::uint64_t Chunk(int pos) const {
        const int w = pos >= 0 ? pos / 32 : -((31 - pos) / 32);
        const int sh = pos - 32 * w;
        const std::uint64_t lo = Word(w) | (Word(w + 1) << 32);
        return sh == 0 ? lo : (lo >> sh) | (Word(w + 2) << (64 - sh));
    }
};

template <int kWindow>
TwoOverPiProduct<kWindow> MultiplyByTwoOverPi(double x) {
    const Decomposed d = Decompose(x);
    const int e = d.exponent;
    // Word t of 2/pi contributes multiples of 4 when e - 32(t+1) >= 2: skip those.
    const int t0 = e - 2 > 0 ? (e - 2) / 32 : 0;
    TwoOverPiProduct<kWindow> p;
    const std::uint64_t mParts[2] = {d.mantissa & 0xFFFFFFFFu, d.mantissa >> 32};
    for (int u = 0; u < kWindow; ++u) {
        const std::uint64_t word = kTwoOverPiBits[t0 + kWindow - 1 - u];  // u = 0 is the least significant
        for (int half = 0; half < 2; ++half) {
            std::uint64_t carry = word * mParts[half];
            for (int k = u + half; k < kWindow + 2 && carry != 0; ++k) {
                const std::uint64_t sum = std::uint64_t{p.a[k]} + (carry & 0xFFFFFFFFu);
                p.a[k] = static_cast<std::uint32_t>(sum);
                carry = (carry >> 32) + (sum >> 32);
            }
        }
    }
    p.s = 32 * (t0 + kWindow) - e;
    return p;
}

// x = (4n + quadrant + f) pi/2 for finite x > 0, with the signed fraction f,
// |f| <= 1/2, accurate to about 2^-330 absolute (precise evaluation).
struct FractionOfQuarter {
    int quadrant;
    Signed f;
};

FractionOfQuarter ReduceByBitsOfTwoOverPi(double x) {
    const TwoOverPiProduct<13> p = MultiplyByTwoOverPi<13>(x);
    int quadrant = static_cast<int>(p.Chunk(p.s) & 3u);
    Fixed frac;
    for (int j = 1; j < kFixedWords; ++j) {
        frac.w[j] = static_cast<std::uint32_t>(p.Chunk(p.s - 32 * j));
    }
    Signed f{frac, false};
    if ((frac.w[1] & 0x80000000u) != 0) {
        // f >= 1/2: use f - 1 and the next quadrant.
        f = {Sub(FromInt(1), frac), true};
        quadrant = (quadrant + 1) & 3;
    }
    return {quadrant, f};
}

// Reduction of huge x for the fast evaluation: 128 bits of the fraction from its
// leading one bit, so r has about 2^-103 relative error even next to a multiple
// of pi/2. Returns false in the (never observed) case of more than 90 leading zeros.
bool ReduceHuge(double x, int& quadrant, DD& r) {
    const TwoOverPiProduct<8> p = MultiplyByTwoOverPi<8>(x);
    quadrant = static_cast<int>(p.Chunk(p.s) & 3u);
    // f >= 1/2: take f - 1 = -(1 - f); 1 - f is the complement of the fraction
    // bits (to within 2^-s).
    const bool negative = (p.Chunk(p.s - 64) >> 63) != 0;
    const std::uint64_t flip = negative ? ~std::uint64_t{0} : 0;
    if (negative) {
        quadrant = (quadrant + 1) & 3;
    }
    int top = p.s;  // the bits below position top are the fraction, most significant first
    std::uint64_t lead = p.Chunk(top - 64) ^ flip;
    if (lead == 0) {
        top -= 64;
        lead = p.Chunk(top - 64) ^ flip;
        if (lead == 0 || top - 128 < 64) {
            return false;
        }
    }
    top -= std::countl_zero(lead);
    const std::uint64_t f1 = p.Chunk(top - 64) ^ flip;  // leading one in bit 63
    const std::uint64_t f0 = p.Chunk(top - 128) ^ flip;
    // f = (f1 * 2^64 + f0) * 2^e, split into exact pieces of 53, 53 and 22 bits.
    const int e = top - 128 - p.s;
    const double fh = Scale(static_cast<double>(f1 >> 11), e + 75);
    const double fl = Scale(static_cast<double>(((f1 & 0x7FFu) << 42) | (f0 >> 22)), e + 22) +
                      Scale(static_cast<double>(f0 & 0x3FFFFFu), e);
    const DD prod = TwoProd(fh, kHalfPiDD.hi);
    const DD v = FastTwoSum(prod.hi, prod.lo + (fh * kHalfPiDD.lo + fl * kHalfPiDD.hi));
    r = negative ? DD{-v.hi, -v.lo} : v;
    return true;
}

// x - k pi/2 as double-double for finite x >= 0, accurate to about 2^-122
// absolute and 2^-103 relative. Returns false when the fast reduction cannot
// give that accuracy.
inline bool Reduce(double x, Reduced& out) {
    if (x < 1e6) {
        // k < 2^20, so k times each 33-bit part is exact and x - k*part1 is exact.
        const double k = NearestInteger(x * kTwoOverPi);
        const double t1 = x - k * kPio2Part1;
        const DD a = TwoSum(t1, -(k * kPio2Part2));
        const DD b = TwoSum(a.hi, -(k * kPio2Part3));
        // k * part4 < 2^-83 is rounded, an error below 2^-136.
        const DD c = TwoSum(b.hi, -(k * kPio2Part4));
        const double lo = (a.lo + b.lo) + c.lo;
        out = {static_cast<int>(k) & 3, FastTwoSum(c.hi, lo)};
        return true;
    }
    return ReduceHuge(x, out.quadrant, out.r);
}

// ---------------------------------------------------------------------------
// sin and cos.

// What sin r and cos r share for |r| <= pi/4 (plus a rounding margin): r split
// as a + b with a = i/512 from the table, the table's sin a and cos a, and the
// tails of b's series.
struct SinCosParts {
    double bh;
    double bl;
    double sah;
    double sal;
    double cah;
    double cal;
    double sinTail;  // sin b - b
    double cosTail;  // cos b - 1
};

inline SinCosParts SplitReduced(DD r) {
    const double id = NearestInteger(r.hi * 512.0);
    const double bh = r.hi - id * 0x1p-9;  // exact: both are multiples of ulp(r.hi)
    const double bl = r.lo;
    const int i = static_cast<int>(id);
    const SinCosEntry& e = kSinCosTable[i < 0 ? -i : i];
    const double sah = i < 0 ? -e.sinHi : e.sinHi;
    const double sal = i < 0 ? -e.sinLo : e.sinLo;

    // sin b - b and cos b - 1 for |b| <= 2^-10; the bl terms are the first-order
    // corrections for the low part of b.
    const double b2 = bh * bh;
    const double sinTail =
        bh * b2 * (-0x1.5555555555555p-3 + b2 * (0x1.1111111111111p-7 + b2 * -0x1.a01a01a01a01ap-13)) - 0.5 * b2 * bl;
    const double cosTail = b2 * (-0.5 + b2 * (0x1.5555555555555p-5 + b2 * -0x1.6c16c16c16c17p-10)) - bh * bl;
    return {bh, bl, sah, sal, e.cosHi, e.cosLo, sinTail, cosTail};
}

// sin r as double-double, relative error below 2^-70.
inline DD SinOfParts(const SinCosParts& p) {
    // sin(a + b) = sin a + cos a * b + [sin a (cos b - 1) + cos a (sin b - b)]
    const DD pc = TwoProd(p.cah, p.bh);
    const DD s0 = TwoSum(p.sah, pc.hi);
    const double lo =
        s0.lo + (pc.lo + (p.sal + ((p.cah * p.bl + p.cal * p.bh) + (p.sah * p.cosTail + p.cah * p.sinTail))));
    return FastTwoSum(s0.hi, lo);
}

// cos r as double-double, relative error below 2^-70.
inline DD CosOfParts(const SinCosParts& p) {
    // cos(a + b) = cos a - sin a * b + [cos a (cos b - 1) - sin a (sin b - b)]
    const DD ps = TwoProd(p.sah, p.bh);
    const DD c0 = TwoSum(p.cah, -ps.hi);
    const double lo =
        c0.lo + (-ps.lo + (p.cal - ((p.sah * p.bl + p.sal * p.bh) - (p.cah * p.cosTail - p.sah * p.sinTail))));
    return FastTwoSum(c0.hi, lo);
}

// Bounds for the rounding test: relative error of the fast evaluation and the
// absolute error the reduction may add. The error analysis gives about 2^-70
// and a million MPFR comparisons showed at most 2^-71.8; the bound keeps a
// factor of 16 in hand and sends about one call in 10^4 to the precise path.
constexpr double kSinCosRelErr = 0x1p-67;
constexpr double kReductionAbsErr = 0x1p-120;

// sin x (or cos x when wantCos) of ax = |x| in fixed point, negated when negate
// is set: the precise evaluation behind the rounding test.
double PreciseSinCos(double ax, bool wantCos, bool negate) {
    const FractionOfQuarter reduced = ReduceByBitsOfTwoOverPi(ax);
    const Signed r{Mul(reduced.f.mag, kHalfPiFixed), reduced.f.negative};
    // sin x by quadrant: sin r, cos r, -sin r, -cos r; cos x: cos r, -sin r, -cos r, sin r.
    const int q = wantCos ? (reduced.quadrant + 1) & 3 : reduced.quadrant;
    const bool useCos = (q & 1) != 0;
    bool negative = (q & 2) != 0;
    if (!useCos && r.negative) {
        negative = !negative;
    }
    if (negate) {
        negative = !negative;
    }
    // Taylor series of sin |r| or cos |r|, |r| <= pi/4; the alternating partial
    // sums stay positive, so the unsigned fixed point suffices.
    const Fixed r2 = Mul(r.mag, r.mag);
    Fixed term = useCos ? FromInt(1) : r.mag;  // |r|^n / n!
    Fixed sum = term;
    for (std::uint32_t n = useCos ? 1 : 2; n < 200; n += 2) {
        term = DivSmall(Mul(term, r2), n * (n + 1));
        if (IsZero(term)) {
            break;
        }
        sum = ((n + 1) / 2) % 2 == 1 ? Sub(sum, term) : Add(sum, term);
    }
    return ToDouble(sum, negative);
}

// The quadrant that picks the function of r and the sign, from k mod 4 of
// x = k pi/2 + r. sin x: sin r, cos r, -sin r, -cos r; cos x: cos r, -sin r,
// -cos r, sin r. An odd result uses cos r, an even one sin r.
inline int ResultQuadrant(int quadrant, bool wantCos) { return wantCos ? (quadrant + 1) & 3 : quadrant; }

// sin x (or cos x when wantCos) of ax = |x| from the fast value of sin r or
// cos r that q picks, negated when negate is set (sin of a negative x), or from
// the precise evaluation when the rounding test fails.
double RoundSinOrCos(DD v, int q, bool negate, double ax, bool wantCos) {
    bool negative = (q & 2) != 0;
    if (negate) {
        negative = !negative;
    }
    if (negative) {
        v = {-v.hi, -v.lo};
    }
    double out = 0.0;
    if (RoundsSafely(v, Abs(v.hi) * kSinCosRelErr + kReductionAbsErr, out)) {
        return out;
    }
    return PreciseSinCos(ax, wantCos, negate);
}

// sin x or cos x for finite x with |x| >= 2^-27.
double SinOrCos(double x, bool wantCos) {
    const double ax = Abs(x);
    const bool negate = !wantCos && x < 0.0;
    Reduced red{};
    if (!Reduce(ax, red)) {
        return PreciseSinCos(ax, wantCos, negate);
    }
    const int q = ResultQuadrant(red.quadrant, wantCos);
    const SinCosParts parts = SplitReduced(red.r);
    return RoundSinOrCos((q & 1) != 0 ? CosOfParts(parts) : SinOfParts(parts), q, negate, ax, wantCos);
}

// Both for finite x with |x| >= 2^-26: one reduction and one split, then sin r
// and cos r each once, which serve sin x and cos x in one order or the other.
SinCos BothSinAndCos(double x) {
    const double ax = Abs(x);
    const bool negate = x < 0.0;
    Reduced red{};
    if (!Reduce(ax, red)) {
        return {PreciseSinCos(ax, false, negate), PreciseSinCos(ax, true, false)};
    }
    const int qs = ResultQuadrant(red.quadrant, false);
    const int qc = ResultQuadrant(red.quadrant, true);
    const SinCosParts parts = SplitReduced(red.r);
    const DD sinR = SinOfParts(parts);
    const DD cosR = CosOfParts(parts);
    return {RoundSinOrCos((qs & 1) != 0 ? cosR : sinR, qs, negate, ax, false),
            RoundSinOrCos((qc & 1) != 0 ? cosR : sinR, qc, false, ax, true)};
}

// The results that need no evaluation. Returns false when x needs one.
// NaN stays NaN, and infinities give NaN, for sin and cos alike.
bool NotFinite(double x, double& out) {
    if (x != x) {
        out = x + x;
        return true;
    }
    if (Abs(x) == kInf) {
        out = x - x;  // NaN
        return true;
    }
    return false;
}

bool SinWithoutEvaluation(double x, double& out) {
    if (NotFinite(x, out)) {
        return true;
    }
    if (Abs(x) < 0x1p-26) {
        // |sin x - x| < |x|^3/6 < half an ulp of x, and sin x lies between 0 and x.
        out = x;
        return true;
    }
    return false;
}

bool CosWithoutEvaluation(double x, double& out) {
    if (NotFinite(x, out)) {
        return true;
    }
    if (Abs(x) < 0x1p-27) {
        // 1 - cos x < x^2/2 < 2^-55, less than half the gap below 1.
        out = 1.0;
        return true;
    }
    return false;
}

// ---------------------------------------------------------------------------
// atan.

// atan(p / q) for 0 <= p <= q (double-double, q.hi > 0), relative error below
// 2^-70: with c = i/512 nearest to p/q, atan(p/q) = atan c + atan u where
// u = (p - c q) / (q + c p), |u| <= 2^-10, needs a single division.
DD AtanOfRatio(DD p, DD q) {
    const double id = NearestInteger((p.hi / q.hi) * 512.0);
    const int i = static_cast<int>(id);
    const double c = id * 0x1p-9;
    const DD cq = TwoProd(c, q.hi);
    // p.hi - c q.hi is exact: the two lie within a factor of two (or c == 0).
    const DD num = TwoSum(p.hi - cq.hi, (p.lo - cq.lo) - c * q.lo);
    const DD cp = TwoProd(c, p.hi);
    const DD den0 = FastTwoSum(q.hi, cp.hi);
    const DD den = FastTwoSum(den0.hi, den0.lo + ((q.lo + cp.lo) + c * p.lo));
    const DD u = DivDD(num.hi, num.lo, den.hi, den.lo);
    const double u2 = u.hi * u.hi;
    const double tail = u.hi * u2 *
                            (-0x1.5555555555555p-2 +
                             u2 * (0x1.999999999999ap-3 + u2 * (-0x1.2492492492492p-3 + u2 * 0x1.c71c71c71c71cp-4))) -
                        u2 * u.lo;
    const DD& a = kAtanTable[i];
    const DD s = TwoSum(a.hi, u.hi);
    return FastTwoSum(s.hi, s.lo + (a.lo + (u.lo + tail)));
}

// Rounding-test bound for atan2: the analysis gives about 2^-72.5 (the
// u^3 term of the series dominates) and MPFR comparisons showed at most 2^-72.6;
// the bound keeps a factor of 16 in hand.
constexpr double kAtanRelErr = 0x1p-68;

// v0 + v1 d + ... + v7 d^7 as double-double for |d| <= 2^-10. The terms from d^2
// on stay below 2^-21 and are summed in doubles.
inline DD EvalTaylor(const AcosEntry& e, double d) {
    const double d2 = d * d;
    const double tail = d2 * (e.v[0] + d * (e.v[1] + d * (e.v[2] + d * (e.v[3] + d * (e.v[4] + d * e.v[5])))));
    // v1Hi * d exactly: Dekker's product with v1Hi already its own high half.
    double dh = 0.0;
    double dl = 0.0;
    Split(d, dh, dl);
    const double ph = e.v1Hi * d;
    const double pl = (e.v1Hi * dh - ph) + e.v1Hi * dl;
    const DD s = TwoSum(e.v0Hi, ph);
    return FastTwoSum(s.hi, s.lo + (pl + (e.v0Lo + (e.v1Lo * d + tail))));
}

// acos x for |x| < 1 as double-double (ax = |x|), relative error about 2^-72.5:
// - |x| < 1/2: pi/2 -+ asin|x|, asin from the Taylor polynomial at the nearest
//   c = i/512 (|x| - c is exact). The tail of degree 2 and up is below 2^-21.4;
//   rounding its coefficient and its evaluation cost about 2^-72.5 of a result
//   of at least pi/3.
// - |x| >= 1/2: acos|x| = 2 sqrt(t) F(t) with t = (1 - |x|)/2 (exact by
//   Sterbenz) and F(t) = asin(sqrt t)/sqrt t between 1 and 1.05, evaluated like
//   asin above around c = i/512 <= 1/4; the tail there is below 2^-23 and costs
//   about 2^-74. sqrt t is formed to 2^-100 from its exact remainder.
//   For x <= -1/2, acos x = pi - acos|x| with acos|x| <= pi/3 < acos x / 2.
DD FastAcos(double x, double ax) {
    if (ax < 0.5) {
        const double id = NearestInteger(ax * 512.0);
        const DD a = EvalTaylor(kAsinTaylor[static_cast<int>(id)], ax - id * 0x1p-9);
        const double sign = x < 0.0 ? 1.0 : -1.0;
        const DD s = TwoSum(kHalfPiDD.hi, sign * a.hi);
        return FastTwoSum(s.hi, (s.lo + kHalfPiDD.lo) + sign * a.lo);
    }
    const double t = (1.0 - ax) * 0.5;
    const double id = NearestInteger(t * 512.0);
    const DD f = EvalTaylor(kAsinSqrtRatioTaylor[static_cast<int>(id)], t - id * 0x1p-9);
    const double zh = std::sqrt(t);
    const DD sq = TwoProd(zh, zh);
    const double zl = ((t - sq.hi) - sq.lo) / (2.0 * zh);  // t - sq.hi is exact
    const DD p = TwoProd(zh, f.hi);
    const DD half = FastTwoSum(p.hi, p.lo + (zh * f.lo + zl * f.hi));
    // 0 + 2 half or pi - 2 half without a branch on the sign, which is random in
    // the winding sums; adding to zero is exact.
    const DD base = x > 0.0 ? DD{0.0, 0.0} : kPiDD;
    const double factor = x > 0.0 ? 2.0 : -2.0;
    const DD s = TwoSum(base.hi, factor * half.hi);
    return FastTwoSum(s.hi, (s.lo + base.lo) + factor * half.lo);
}

// Rounding-test bound for acos: the analysis above gives about 2^-72.5 and
// MPFR comparisons of three million arguments showed at most 2^-72.7; the bound
// keeps a factor of 8 in hand and sends about one call in 50000 to the precise
// path.
constexpr double kAcosRelErr = 0x1p-69;

// atan of a fixed-point ratio 0 <= t <= 1 (precise evaluation).
Fixed PreciseAtan(const Fixed& t) {
    // t = c + ..., c = i/16: atan t = atan c + atan u, u = (t - c) / (1 + t c), |u| <= 1/32.
    const double td = ToDouble(t, false);
    const auto i = static_cast<std::uint32_t>(NearestInteger(td * 16.0));
    const Fixed c = DivSmall(FromInt(i), 16);
    const Signed num = AddSigned(Signed{t, false}, Signed{c, true});
    const Fixed den = Add(FromInt(1), Mul(t, c));
    const Fixed u = Mul(num.mag, Reciprocal(den));
    const Fixed u2 = Mul(u, u);
    Fixed power = u;
    Fixed sum = u;
    for (std::uint32_t n = 1; n < 200; ++n) {
        power = Mul(power, u2);
        const Fixed term = DivSmall(power, 2 * n + 1);
        if (IsZero(term)) {
            break;
        }
        sum = n % 2 == 1 ? Sub(sum, term) : Add(sum, term);
    }
    return AddSigned(Signed{kAtanFixedTable[i], false}, Signed{sum, num.negative}).mag;
}

// Precise evaluation of the angle of the point (along, across), both >= 0 in
// fixed point with 1/2 <= max(along, across) <= 2: atan(across / along), or pi
// minus it when alongNegative; the rounded result is negated when negative.
double PreciseAngle(const Fixed& across, const Fixed& along, bool alongNegative, bool negative) {
    const bool swapped = Less(along, across);
    const Fixed& small = swapped ? along : across;
    const Fixed& large = swapped ? across : along;
    Fixed angle = PreciseAtan(Mul(small, Reciprocal(large)));
    if (swapped) {
        angle = Sub(kHalfPiFixed, angle);
    }
    if (alongNegative) {
        angle = Sub(kPiFixed, angle);
    }
    return ToDouble(angle, negative);
}

// Fast evaluation of the angle of the point (along, across), both >= 0 as
// double-double with max(along, across) of order 1: atan(across / along), or pi
// minus it when alongNegative.
DD FastAngle(DD across, DD along, bool alongNegative) {
    DD angle{};
    if (across.hi <= along.hi) {
        angle = AtanOfRatio(across, along);
    } else {
        angle = SubDD(kHalfPiDD, AtanOfRatio(along, across));
    }
    if (alongNegative) {
        angle = SubDD(kPiDD, angle);
    }
    return angle;
}

// atan(y/x) for 0 < y < x * 2^-54, which lies so close below y/x that it rounds
// like y/x minus an infinitesimal: the distance from y/x to any double or
// rounding midpoint (if nonzero) is at least 2^-106 (y/x), more than y/x - atan(y/x).
double TinyRatioAngle(double ay, double ax) {
    const Decomposed dy = Decompose(ay);
    const Decomposed dx = Decompose(ax);
    const double my = static_cast<double>(dy.mantissa) * 0x1p-52;
    const double mx = static_cast<double>(dx.mantissa) * 0x1p-52;
    const int e = dy.exponent - dx.exponent;
    const double q = my / mx;
    const DD p = TwoProd(q, mx);
    const double rem = (my - p.hi) - p.lo;  // exact: the remainder of a rounded division
    // q * 2^e normal: scaling is exact, and q (the rounded y/x) also rounds y/x
    // minus an infinitesimal correctly, since y/x is never a rounding midpoint.
    if (e > -1022 || (e == -1022 && q >= 1.0)) {
        return Scale(q, e);
    }
    if (e <= -1076) {
        return 0.0;  // below half the smallest subnormal
    }
    // Subnormal result: round q * 2^e to a multiple of 2^-1074 by hand, ties
    // broken by the sign of the remainder and the infinitesimal below.
    const double v = Scale(q, e + 1074);  // exact, v < 2^52
    double n = (v + 0x1p52) - 0x1p52;     // nearest integer, ties to even, for 0 <= v < 2^52
    const double d = v - n;
    if (d == 0.5 && rem > 0.0) {
        n += 1.0;
    } else if (d == -0.5 && !(rem > 0.0)) {
        n -= 1.0;
    }
    return n * 0x1p-1074;
}

}  // namespace

double sin(double x) {
    double out = 0.0;
    return SinWithoutEvaluation(x, out) ? out : SinOrCos(x, false);
}

double cos(double x) {
    double out = 0.0;
    return CosWithoutEvaluation(x, out) ? out : SinOrCos(x, true);
}

SinCos sincos(double x) {
    SinCos both{};
    const bool sinDone = SinWithoutEvaluation(x, both.sin);
    const bool cosDone = CosWithoutEvaluation(x, both.cos);
    if (sinDone && cosDone) {
        return both;
    }
    if (sinDone) {
        // 2^-27 <= |x| < 2^-26: sin x is x, cos x still needs the evaluation.
        both.cos = SinOrCos(x, true);
        return both;
    }
    return BothSinAndCos(x);
}

double atan2(double y, double x) {
    if (x != x || y != y) {
        return x + y;
    }
    const bool yNegative = SignBit(y);
    const double ax = Abs(x);
    const double ay = Abs(y);
    const bool xNegative = SignBit(x);
    const double sign = yNegative ? -1.0 : 1.0;
    if (ay == 0.0) {
        // Signed zeros: +0 side gives +-0, -0 side (or x < 0) gives +-pi.
        return xNegative ? sign * kPi : y;
    }
    if (ax == 0.0) {
        return sign * kHalfPi;
    }
    if (ax == kInf) {
        if (ay == kInf) {
            return sign * (xNegative ? kThreeQuarterPi : kQuarterPi);
        }
        return xNegative ? sign * kPi : sign * 0.0;
    }
    if (ay == kInf) {
        return sign * kHalfPi;
    }
    if (!xNegative && ay * 0x1p54 < ax) {
        return sign * TinyRatioAngle(ay, ax);
    }
    // Scale both by the same power of two so that the larger lies in [1, 2).
    const Decomposed big = Decompose(ax > ay ? ax : ay);
    const int shift = -(big.exponent + 52);
    const double sx = Scale(ax, shift);
    const double sy = Scale(ay, shift);
    const DD angle = FastAngle({sy, 0.0}, {sx, 0.0}, xNegative);
    double out = 0.0;
    if (RoundsSafely(angle, angle.hi * kAtanRelErr, out)) {
        return sign * out;
    }
    return PreciseAngle(FromDouble(sy), FromDouble(sx), xNegative, yNegative);
}

double acos(double x) {
    if (x != x) {
        return x + x;
    }
    const double ax = Abs(x);
    if (ax > 1.0) {
        return (x - x) / (x - x);  // NaN, also for infinities
    }
    if (x == 1.0) {
        return 0.0;
    }
    if (x == -1.0) {
        return kPi;
    }
    const DD angle = FastAcos(x, ax);
    double out = 0.0;
    if (RoundsSafely(angle, angle.hi * kAcosRelErr, out)) {
        return out;
    }
    // Precise path: 1 - x^2 = (1 - |x|)(1 + |x|) exactly in fixed point.
    const Fixed fx = FromDouble(ax);
    const Fixed one = FromInt(1);
    const Fixed fw = Mul(Sub(one, fx), Add(one, fx));
    return PreciseAngle(SquareRoot(fw), fx, x < 0.0, false);
}

}  // namespace hatsol::crmath
