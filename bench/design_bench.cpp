// From the window's texts to the converted value table, no file written.
#include <benchmark/benchmark.h>

#include "Backend/Backend.h"

namespace {

void designTable(benchmark::State& state, korvelin::DesignRequest request) {
  for (auto _ : state) {
    auto outcome = korvelin::designValues(request);
    benchmark::DoNotOptimize(outcome);
  }
}

korvelin::DesignRequest sallenKeyLowpass4() {
  korvelin::DesignRequest r;
  r.order = "4";
  r.ptxt = true;
  return r;
}

korvelin::DesignRequest ellipticMfbBandpass10() {
  korvelin::DesignRequest r;
  r.fclass = 2;
  r.ftype = 4;
  r.ftopo = 1;
  r.order = "10";
  r.ptxt = true;
  return r;
}

BENCHMARK_CAPTURE(designTable, SallenKeyLowpassOrder4, sallenKeyLowpass4());
BENCHMARK_CAPTURE(designTable, EllipticMfbBandpassOrder10, ellipticMfbBandpass10());

}  // namespace
