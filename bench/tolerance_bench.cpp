// The Monte-Carlo spread of a tenth-order design: 1,000 runs over 1,001
// frequencies (four decades at 250 a decade), every part drawn anew each
// run. The goal is under a second on one core with ideal op-amps.
#include <benchmark/benchmark.h>

#include "Backend/Backend.h"
#include "tenth_order.h"
#include "tolerance/tolerance.h"

namespace {

void spread(benchmark::State& state, int fclass, int ftype, int ftopo) {
  const auto r = bench::tenthOrderRequest(fclass, ftype, ftopo);
  const auto design = bench::withValues(r);
  const auto hz = korvelin::response::gridPoints({10.0, 1e5, 250});
  korvelin::tolerance::Settings settings;
  settings.runs = 1000;
  for (auto _ : state) benchmark::DoNotOptimize(korvelin::tolerance::monteCarlo(r, design, settings, hz));
}

void BM_SpreadChebyshevSallenKeyLowpass10(benchmark::State& s) { spread(s, 0, 2, 0); }
void BM_SpreadEllipticMfbBandStop10(benchmark::State& s) { spread(s, 3, 4, 1); }
void BM_SpreadButterworthLadderBandPass10(benchmark::State& s) { spread(s, 2, 0, 2); }

BENCHMARK(BM_SpreadChebyshevSallenKeyLowpass10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpreadEllipticMfbBandStop10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpreadButterworthLadderBandPass10)->Unit(benchmark::kMillisecond);

}  // namespace
