// Pole operations of every response at orders 4, 10 and 25.
#include <benchmark/benchmark.h>

#include "Backend/poles.h"

namespace {

void BM_butter_poles(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(korvelin::butter_poles(state.range(0)));
}
void BM_chebI_poles(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(korvelin::chebI_poles(state.range(0), 1.0));
}
void BM_chebII_poles(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(korvelin::chebII_poles(state.range(0), 60.0));
}
void BM_ellip_poles(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(korvelin::ellip_poles(state.range(0), 1.0, 60.0));
}
void BM_bessel_poles_delay(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(korvelin::bessel_poles(state.range(0), "delay"));
}
void BM_bessel_poles_mag(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(korvelin::bessel_poles(state.range(0), "mag"));
}
void BM_legendre_poles(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(korvelin::legendre_poles(state.range(0)));
}

}  // namespace

BENCHMARK(BM_butter_poles)->Arg(4)->Arg(10)->Arg(25)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_chebI_poles)->Arg(4)->Arg(10)->Arg(25)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_chebII_poles)->Arg(4)->Arg(10)->Arg(25)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ellip_poles)->Arg(4)->Arg(10)->Arg(25)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_bessel_poles_delay)->Arg(4)->Arg(10)->Arg(25)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_bessel_poles_mag)->Arg(4)->Arg(10)->Arg(25)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_legendre_poles)->Arg(4)->Arg(10)->Arg(25)->Unit(benchmark::kMicrosecond);
