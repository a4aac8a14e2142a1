// Nanoseconds per call of the correctly rounded functions against the C
// library's, on the arguments the hatch geometry meets: angles within +-10
// radians, atan2 of random points, acos over [-1, 1].
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <random>
#include <vector>

#include "util/crmath.h"

namespace {

constexpr std::size_t kCount = 4096;  // fits in L1 together with the tables

// Draws kCount doubles uniformly from [lo, hi) with a fixed seed, so every run and every variant
// sees the same arguments.
std::vector<double> Uniform(double lo, double hi, unsigned seed) {
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<double> dist(lo, hi);
    std::vector<double> v(kCount);
    for (double& x : v) {
        x = dist(rng);
    }
    return v;
}

// Times F on the stored arguments in turn. DoNotOptimize keeps each result, so the call cannot be
// dropped as dead code.
template <double (*F)(double)>
void Unary(benchmark::State& state, double lo, double hi) {
    const std::vector<double> args = Uniform(lo, hi, 1);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(F(args[i]));
        // The index wraps, so the loop cycles through the same 4096 values however many iterations
        // the library chooses.
        i = (i + 1) % kCount;
    }
}

template <double (*F)(double, double)>
void Binary(benchmark::State& state) {
    // ys and xs use their own seeds, so each pair is a random point in the square of side 200
    // about the origin.
    const std::vector<double> ys = Uniform(-100.0, 100.0, 2);
    const std::vector<double> xs = Uniform(-100.0, 100.0, 3);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(F(ys[i], xs[i]));
        i = (i + 1) % kCount;
    }
}

// Both of one angle in one call, against BM_CrSin plus BM_CrCos.
void BM_CrSinCos(benchmark::State& state) {
    // Uses the same seed and range as BM_CrSin, so the joint call is timed on the very same angles
    // as the separate ones.
    const std::vector<double> args = Uniform(-10.0, 10.0, 1);
    std::size_t i = 0;
    for (auto _ : state) {
        const hatsol::crmath::SinCos both = hatsol::crmath::sincos(args[i]);
        // Both halves are kept, so the compiler cannot skip computing either one.
        benchmark::DoNotOptimize(both.sin);
        benchmark::DoNotOptimize(both.cos);
        i = (i + 1) % kCount;
    }
}

// Plain functions wrap the std calls so they can be template arguments; an overloaded std::sin has
// no single address to take.
double LibSin(double x) { return std::sin(x); }
double LibCos(double x) { return std::cos(x); }
double LibAtan2(double y, double x) { return std::atan2(y, x); }
double LibAcos(double x) { return std::acos(x); }

void BM_CrSin(benchmark::State& s) { Unary<hatsol::crmath::sin>(s, -10.0, 10.0); }
void BM_LibSin(benchmark::State& s) { Unary<LibSin>(s, -10.0, 10.0); }
void BM_CrCos(benchmark::State& s) { Unary<hatsol::crmath::cos>(s, -10.0, 10.0); }
void BM_LibCos(benchmark::State& s) { Unary<LibCos>(s, -10.0, 10.0); }
void BM_CrAtan2(benchmark::State& s) { Binary<hatsol::crmath::atan2>(s); }
void BM_LibAtan2(benchmark::State& s) { Binary<LibAtan2>(s); }
// [-1, 1] is all of acos's domain, so no argument falls outside it.
void BM_CrAcos(benchmark::State& s) { Unary<hatsol::crmath::acos>(s, -1.0, 1.0); }
void BM_LibAcos(benchmark::State& s) { Unary<LibAcos>(s, -1.0, 1.0); }
// Huge arguments take the table-of-2/pi reduction.
void BM_CrSinHuge(benchmark::State& s) { Unary<hatsol::crmath::sin>(s, 1e6, 1e300); }
// Uniform draws over this span put nearly every argument within a few orders of magnitude of
// 1e300.
void BM_LibSinHuge(benchmark::State& s) { Unary<LibSin>(s, 1e6, 1e300); }

}  // namespace

// Each correctly rounded timing is registered next to its library one, so the report lists them in
// pairs.
BENCHMARK(BM_CrSin);
BENCHMARK(BM_LibSin);
BENCHMARK(BM_CrCos);
BENCHMARK(BM_LibCos);
BENCHMARK(BM_CrSinCos);
BENCHMARK(BM_CrAtan2);
BENCHMARK(BM_LibAtan2);
BENCHMARK(BM_CrAcos);
BENCHMARK(BM_LibAcos);
BENCHMARK(BM_CrSinHuge);
BENCHMARK(BM_LibSinHuge);

// Supplies main, which reads the benchmark flags and runs every registered benchmark.
BENCHMARK_MAIN();
