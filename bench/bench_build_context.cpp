#include <benchmark/benchmark.h>

#include <optional>

#include "context/build_application_context.h"
#include "context/icon/default_window_icon.h"
#include "context/permissions/permission_catalogue.h"

namespace {

using velmo::context::ApplicationContext;
using velmo::context::AppIcon;
using velmo::context::build_application_context;
using velmo::context::load_default_window_icon;
using velmo::context::make_empty_asset_table;
using velmo::context::make_permission_catalogue;
using velmo::context::PermissionCatalogue;

// The start-up build as the context-creation thread runs it. The program never
// releases the record; the release is kept out of the timing.
void BM_BuildApplicationContext(benchmark::State& state) {
    for (auto _ : state) {
        std::optional<ApplicationContext> context{build_application_context(make_empty_asset_table())};
        benchmark::DoNotOptimize(context);
        state.PauseTiming();
        context.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildApplicationContext);

// Build and release together, as a repeated build would pay them.
void BM_BuildAndReleaseApplicationContext(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(build_application_context(make_empty_asset_table()));
    }
}
BENCHMARK(BM_BuildAndReleaseApplicationContext);

void BM_PermissionCatalogue(benchmark::State& state) {
    for (auto _ : state) {
        std::optional<PermissionCatalogue> catalogue{make_permission_catalogue()};
        benchmark::DoNotOptimize(catalogue);
        state.PauseTiming();
        catalogue.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PermissionCatalogue);

// The icon step alone: the program's icon read from its resources and decoded.
void BM_DefaultWindowIcon(benchmark::State& state) {
    for (auto _ : state) {
        std::optional<AppIcon> icon = load_default_window_icon();
        benchmark::DoNotOptimize(icon);
        state.PauseTiming();
        icon.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DefaultWindowIcon);

}  // namespace
