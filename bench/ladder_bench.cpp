// Synthesis time of the normalised ladders, per response, at a common
// order and at the highest each response accepts.
#include <benchmark/benchmark.h>

#include "ladder_prototype.h"
#include "numerics/ladder_synthesis.h"

namespace {

void butterworth(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(numerics::butterworthLadder(static_cast<int>(state.range(0))));
}

void chebyshevI(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(numerics::chebyshev1Ladder(static_cast<int>(state.range(0)), 0.5));
}

void bessel(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(
        numerics::besselLadder(static_cast<int>(state.range(0)), numerics::BesselNorm::Delay));
}

// Through the engine's entry, which builds the optimum-L characteristic
// first: that is part of every request's cost.
void legendre(benchmark::State& state) {
  const korvelin::LadderResponse response{"leg", static_cast<int>(state.range(0)), 0.0, ""};
  for (auto _ : state) benchmark::DoNotOptimize(korvelin::ladderPrototype(response));
}

void chebyshevII(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(numerics::chebyshev2Ladder(static_cast<int>(state.range(0)), 200.0));
}

void elliptic(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(numerics::ellipticLadder(static_cast<int>(state.range(0)), 0.1, 80.0));
}

}  // namespace

BENCHMARK(butterworth)->Arg(10)->Arg(numerics::kMaxLadderOrder)->Unit(benchmark::kMillisecond);
BENCHMARK(chebyshevI)->Arg(10)->Arg(numerics::kMaxLadderOrder)->Unit(benchmark::kMillisecond);
BENCHMARK(bessel)->Arg(10)->Arg(numerics::kMaxLadderOrder)->Unit(benchmark::kMillisecond);
BENCHMARK(legendre)->Arg(10)->Arg(numerics::kMaxLadderOrder)->Unit(benchmark::kMillisecond);
BENCHMARK(chebyshevII)->Arg(10)->Arg(numerics::kMaxZeroLadderOrder)->Unit(benchmark::kMillisecond);
BENCHMARK(elliptic)->Arg(10)->Arg(numerics::kMaxZeroLadderOrder)->Unit(benchmark::kMillisecond);
