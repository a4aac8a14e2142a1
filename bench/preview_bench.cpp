// The preview after a change of spacing: from the new settings to a finished preview scene (BuildPreviewScene) of
// the generated mixed drawing of 50,000 solids, on one thread and on the default threads (one per core). The
// drawing is read once per thread count, as the dialog holds it; each of a fixed number of iterations is one change of
// spacing.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "app/preview/preview_scene.h"
#include "app/run/hatch_settings.h"
#include "drawing_generator.h"
#include "jww/jgdata.h"
#include "util/file_ops.h"

namespace {

// The drawing read from a file of this process's own, which is removed again.
hatsol::jww::TJGdata Mixed50k() {
    hatsol::bench::DrawingParams params;
    params.kind = hatsol::bench::DrawingKind::Mixed;
    params.solids = 50000;
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("hatsol_preview_bench_" + std::to_string(getpid()) + ".txt");
    hatsol::util::ReplaceFileAtomically(path.string(), hatsol::bench::GenerateDrawing(params));
    hatsol::jww::TJGdata JG;
    JG.OpenTempFile(path.string());
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    return JG;
}

// state.range(0): the threads (0: one per core). Alternates two spacings, as a user trying them would.
void BM_PreviewAfterSpacingChange(benchmark::State& state) {
    const hatsol::jww::TJGdata JG = Mixed50k();
    hatsol::app::HatchDialogValues values;
    values.angleText = "30";
    bool fine = false;
    for (auto _ : state) {
        values.spacingText = fine ? "0.5" : "0.7";
        fine = !fine;
        hatsol::app::HatchSettings settings = hatsol::app::MakeHatchSettings(JG, values);
        settings.engine.threads = static_cast<int32_t>(state.range(0));
        const hatsol::app::PreviewScene scene = hatsol::app::BuildPreviewScene(JG, settings, {});
        benchmark::DoNotOptimize(scene.pieces.data());
    }
}
BENCHMARK(BM_PreviewAfterSpacingChange)->Arg(1)->Arg(0)->Iterations(6)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
