// Nanoseconds per number of the result file's number format: RealToText as it was first written (the tests keep it
// as their reference), RealToText and its allocation-free form WriteRealText now, and the standard library's
// to_chars at 15 and at 18 significant digits, the calls a floor of plain formatting would make. The arguments are
// hatch coordinates (full-precision values on a sheet of 400 mm) or values so near zero (below 2^-31) that the
// formatter takes its printing path.
#include <benchmark/benchmark.h>

#include <array>
#include <charconv>
#include <cstddef>
#include <random>
#include <string>
#include <vector>

#include "tests/util/reference_real_to_text.h"
#include "util/text_number.h"

namespace {

constexpr std::size_t kCount = 4096;

std::vector<double> Uniform(double lo, double hi) {
    std::mt19937_64 rng(1);
    std::uniform_real_distribution<double> dist(lo, hi);
    std::vector<double> v(kCount);
    for (double& x : v) x = dist(rng);
    return v;
}

std::vector<double> Arguments(const benchmark::State& state) {
    return state.range(0) == 0 ? Uniform(-400.0, 400.0) : Uniform(-1e-10, 1e-10);
}

template <typename Format>
void Numbers(benchmark::State& state, Format format) {
    const std::vector<double> args = Arguments(state);
    std::size_t i = 0;
    for (auto _ : state) {
        format(args[i]);
        i = (i + 1) % kCount;
    }
    state.SetLabel(state.range(0) == 0 ? "coordinates" : "near zero");
}

void BM_ReferenceRealToText(benchmark::State& state) {
    Numbers(state, [](double v) { benchmark::DoNotOptimize(hatsol::util::ReferenceRealToText(v)); });
}

void BM_RealToText(benchmark::State& state) {
    Numbers(state, [](double v) { benchmark::DoNotOptimize(hatsol::util::RealToText(v)); });
}

void BM_WriteRealText(benchmark::State& state) {
    std::array<char, hatsol::util::kRealTextMaxSize> buffer;
    Numbers(state, [&](double v) {
        benchmark::DoNotOptimize(hatsol::util::WriteRealText(buffer.data(), v));
        benchmark::ClobberMemory();
    });
}

template <std::chars_format kForm, int kPrecision>
void BM_ToChars(benchmark::State& state) {
    std::array<char, 32> buffer;
    Numbers(state, [&](double v) {
        benchmark::DoNotOptimize(std::to_chars(buffer.data(), buffer.data() + buffer.size(), v, kForm, kPrecision));
        benchmark::ClobberMemory();
    });
}

}  // namespace

BENCHMARK(BM_ReferenceRealToText)->Arg(0)->Arg(1);
BENCHMARK(BM_RealToText)->Arg(0)->Arg(1);
BENCHMARK(BM_WriteRealText)->Arg(0)->Arg(1);
BENCHMARK(BM_ToChars<std::chars_format::general, 15>)->Name("BM_ToChars15Digits")->Arg(0)->Arg(1);
BENCHMARK(BM_ToChars<std::chars_format::scientific, 17>)->Name("BM_ToChars18Digits")->Arg(0)->Arg(1);

BENCHMARK_MAIN();
