// Optimum-L prototype: exact polynomial and polished poles, rebuilt every call.
#include <benchmark/benchmark.h>

#include "optimum_l/optimum_l.h"

static void BM_legendreap(benchmark::State& state) {
    const int N = static_cast<int>(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(optimum_l::legendreap(N));
}
BENCHMARK(BM_legendreap)->Arg(4)->Arg(10)->Arg(25)->Unit(benchmark::kMicrosecond);

static void BM_optimum_poly(benchmark::State& state) {
    const int N = static_cast<int>(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(optimum_l::optimum_poly(N));
}
BENCHMARK(BM_optimum_poly)->Arg(4)->Arg(10)->Arg(25)->Unit(benchmark::kMicrosecond);
