// What the window computes on every change of the form: the design of the
// fields without writing files, read back and evaluated on the plot's grid
// (100 points a decade). The window waits 200 ms for it and shows it as
// typed; a design that takes longer (the heaviest: a high-order band design
// pre-distorted for an op-amp and snapped to a series) is computed off the
// interface thread and shown when done. The ordinary ones should stay far
// below that wait.
#include <benchmark/benchmark.h>

#include "Backend/Backend.h"
#include "response/response.h"

namespace {

void preview(benchmark::State& state, korvelin::DesignRequest r) {
  for (auto _ : state) {
    const auto outcome = korvelin::designValues(r);
    const auto design = korvelin::response::readDesign(r, outcome.table);
    if (!design) {
      state.SkipWithError("the request did not design");
      return;
    }
    const auto grid = korvelin::response::defaultGrid(*design, 100);
    benchmark::DoNotOptimize(korvelin::response::evaluate(*design, grid));
  }
}

korvelin::DesignRequest request(int fclass, int ftype, int ftopo, const char* order) {
  korvelin::DesignRequest r;  // no output format: the preview needs none
  r.fclass = fclass;
  r.ftype = ftype;
  r.ftopo = ftopo;
  r.order = order;
  return r;
}

void BM_PreviewDefaults(benchmark::State& s) { preview(s, korvelin::DesignRequest{}); }
void BM_PreviewChebyshevLadderBandPass6(benchmark::State& s) { preview(s, request(2, 2, 2, "6")); }
void BM_PreviewEllipticSallenKeyBandPass30OpAmpE96(benchmark::State& s) {
  auto r = request(2, 4, 0, "30");
  r.gbw = "1Meg";
  r.series = "E96";
  preview(s, r);
}

BENCHMARK(BM_PreviewDefaults)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreviewChebyshevLadderBandPass6)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreviewEllipticSallenKeyBandPass30OpAmpE96)->Unit(benchmark::kMillisecond);

}  // namespace
