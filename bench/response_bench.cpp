// The whole response of a tenth-order design: 1,000 frequencies, ideal and
// circuit magnitude, phase and group delay, and 1,000 samples of the step
// response. The window redraws with it; the goal is well under 1 ms with
// ideal op-amps. With a one-pole op-amp every stage is its nodal circuit,
// solved at every frequency: a design shown once, so a few milliseconds do.
#include <benchmark/benchmark.h>

#include "Backend/Backend.h"
#include "response/response.h"
#include "tenth_order.h"

namespace {

korvelin::response::Design tenthOrder(int fclass, int ftype, int ftopo, const char* gbw) {
  return bench::withValues(bench::tenthOrderRequest(fclass, ftype, ftopo, gbw));
}

void run(benchmark::State& state, int fclass, int ftype, int ftopo, const char* gbw = "") {
  const auto design = tenthOrder(fclass, ftype, ftopo, gbw);
  // Four decades at 250 points each: 1,001 frequencies.
  const korvelin::response::Grid grid{10.0, 1e5, 250};
  for (auto _ : state) benchmark::DoNotOptimize(korvelin::response::evaluate(design, grid, 1000));
}

void BM_ResponseChebyshevSallenKeyLowpass10(benchmark::State& s) { run(s, 0, 2, 0); }
void BM_ResponseEllipticBandStop10(benchmark::State& s) { run(s, 3, 4, 1); }
void BM_ResponseButterworthLadderBandPass10(benchmark::State& s) { run(s, 2, 0, 2); }
void BM_ResponseChebyshevSallenKeyLowpass10OnePole(benchmark::State& s) { run(s, 0, 2, 0, "10Meg"); }
void BM_ResponseEllipticBandStop10OnePole(benchmark::State& s) { run(s, 3, 4, 1, "10Meg"); }

// The step response at the highest orders: a cascade of 50 sections (100
// for the band-pass) stepped 1,000 times. The window shows it on every
// change of a field, so it should stay within a few tens of milliseconds.
void step(benchmark::State& state, int fclass, int ftopo) {
  korvelin::DesignRequest r;
  r.fclass = fclass;
  r.ftype = 1;
  r.ftopo = ftopo;
  r.order = "100";
  const auto design = korvelin::response::readDesign(r, {}).value();
  const korvelin::response::Grid grid{10.0, 1e5, 10};
  for (auto _ : state) benchmark::DoNotOptimize(korvelin::response::evaluate(design, grid, 1000));
}
void BM_StepBesselLowpass100(benchmark::State& s) { step(s, 0, 0); }
void BM_StepBesselBandPass100(benchmark::State& s) { step(s, 2, 2); }
BENCHMARK(BM_StepBesselLowpass100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StepBesselBandPass100)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_ResponseChebyshevSallenKeyLowpass10)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ResponseEllipticBandStop10)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ResponseButterworthLadderBandPass10)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ResponseChebyshevSallenKeyLowpass10OnePole)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ResponseEllipticBandStop10OnePole)->Unit(benchmark::kMicrosecond);

}  // namespace
