#pragma once

// Two doubles side by side, so that the polygon test can take two edges at once.
//
// Every operation works on each lane as the same operation on a single double does: a sum, difference or product
// of pairs, a comparison, Min and Max give in each lane the very bits the scalar expression gives, so a formula moved
// onto pairs keeps every result (nothing is fused or reordered: the operations are the ones written). A comparison
// gives a lane mask, all bits set where it holds and none where it fails (a NaN fails every comparison, as in
// scalar code); masks are Pairs too and combine with And, Or and AndNot.
//
// x86-64 always has SSE2, whose instructions do exactly this; elsewhere the functions fall back to the vector
// extension of GCC and clang, which the compiler lowers to whatever the target has.
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace hatsol::hatch {

#if defined(__SSE2__)

// GCC and clang give this type its lane-wise +, - and *.
using Pair = __m128d;

inline Pair MakePair(double first, double second) { return _mm_set_pd(second, first); }
inline Pair Both(double v) { return _mm_set1_pd(v); }
// The two doubles at p and p + 1; p need not be aligned.
inline Pair LoadPair(const double* p) { return _mm_loadu_pd(p); }

inline Pair Less(Pair a, Pair b) { return _mm_cmplt_pd(a, b); }
inline Pair LessEqual(Pair a, Pair b) { return _mm_cmple_pd(a, b); }
// Where a < b fails: a >= b, or either is NaN.
inline Pair NotLess(Pair a, Pair b) { return _mm_cmpnlt_pd(a, b); }
inline Pair And(Pair a, Pair b) { return _mm_and_pd(a, b); }
inline Pair Or(Pair a, Pair b) { return _mm_or_pd(a, b); }
inline Pair Xor(Pair a, Pair b) { return _mm_xor_pd(a, b); }
// The lanes of b where a is clear.
inline Pair AndNot(Pair a, Pair b) { return _mm_andnot_pd(a, b); }
// Bit 0 set when the first lane of the mask is, bit 1 for the second.
inline int LaneBits(Pair mask) { return _mm_movemask_pd(mask); }

// std::min(a, b) lane by lane: (b < a) ? b : a, NaN cases included (MINPD returns its second operand unless the
// first is smaller).
inline Pair Min(Pair a, Pair b) { return _mm_min_pd(b, a); }
// std::max(a, b) lane by lane: (a < b) ? b : a.
inline Pair Max(Pair a, Pair b) { return _mm_max_pd(b, a); }

inline double First(Pair v) { return _mm_cvtsd_f64(v); }
inline double Second(Pair v) { return _mm_cvtsd_f64(_mm_unpackhi_pd(v, v)); }

// The mask with the chosen lanes set.
inline Pair LaneMask(bool first, bool second) {
    return _mm_castsi128_pd(_mm_set_epi64x(second ? -1 : 0, first ? -1 : 0));
}
// |v| lane by lane, as std::fabs: the sign bit cleared.
inline Pair Abs(Pair v) { return And(v, _mm_castsi128_pd(_mm_set1_epi64x(INT64_MAX))); }

#else

using Pair = double __attribute__((vector_size(16)));
using PairBits = int64_t __attribute__((vector_size(16)));

inline Pair MakePair(double first, double second) { return Pair{first, second}; }
inline Pair Both(double v) { return Pair{v, v}; }
inline Pair LoadPair(const double* p) { return Pair{p[0], p[1]}; }

inline Pair Less(Pair a, Pair b) { return (Pair)(a < b); }
inline Pair LessEqual(Pair a, Pair b) { return (Pair)(a <= b); }
inline Pair NotLess(Pair a, Pair b) { return (Pair)(~(PairBits)(a < b)); }
inline Pair And(Pair a, Pair b) { return (Pair)((PairBits)a & (PairBits)b); }
inline Pair Or(Pair a, Pair b) { return (Pair)((PairBits)a | (PairBits)b); }
inline Pair Xor(Pair a, Pair b) { return (Pair)((PairBits)a ^ (PairBits)b); }
inline Pair AndNot(Pair a, Pair b) { return (Pair)(~(PairBits)a & (PairBits)b); }
inline int LaneBits(Pair mask) {
    const PairBits bits = (PairBits)mask;
    return (bits[0] != 0 ? 1 : 0) | (bits[1] != 0 ? 2 : 0);
}

inline Pair Min(Pair a, Pair b) { return Pair{b[0] < a[0] ? b[0] : a[0], b[1] < a[1] ? b[1] : a[1]}; }
inline Pair Max(Pair a, Pair b) { return Pair{a[0] < b[0] ? b[0] : a[0], a[1] < b[1] ? b[1] : a[1]}; }

inline double First(Pair v) { return v[0]; }
inline double Second(Pair v) { return v[1]; }

inline Pair LaneMask(bool first, bool second) { return (Pair)PairBits{first ? -1 : 0, second ? -1 : 0}; }
inline Pair Abs(Pair v) { return (Pair)((PairBits)v & INT64_MAX); }

#endif

inline bool Any(Pair mask) { return LaneBits(mask) != 0; }

}  // namespace hatsol::hatch
